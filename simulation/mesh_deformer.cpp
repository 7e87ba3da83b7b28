#include "simulation/mesh_deformer.h"

#include <cmath>
#include <utility>

#include "platform/engine.h"
#include "simulation/kernels/deformer_kernels.h"

namespace squish {

void MeshDeformer::Start() {
    auto* filter = gameObject().GetComponent<MeshFilter>();
    deformingMesh = filter ? filter->mesh() : nullptr;
    if (!deformingMesh) {
        Log::Error("MeshDeformer on \"" + gameObject().name +
                   "\": no mesh to deform (add a MeshFilter with a mesh); it stays still");
        return;
    }
    originalVertices.Assign(deformingMesh->vertices);
    displacedVertices.Assign(deformingMesh->vertices);
    vertexVelocities.AssignZero(deformingMesh->vertices.size());
}

kernels::DeformerState MeshDeformer::State() {
    return {displacedVertices.columns(), vertexVelocities.columns(), std::as_const(originalVertices).columns(),
            static_cast<int>(originalVertices.size())};
}

void MeshDeformer::Update() {
    if (!deformingMesh) return;
    const float scaleX = transform().localScale.x;
    if (scaleX == 0.0f || !std::isfinite(scaleX)) {
        if (!reportedBadScale_)
            Log::Error("MeshDeformer on \"" + gameObject().name +
                       "\": x scale is 0 or not finite; the slime holds still until it is scaled again");
        reportedBadScale_ = true;
        return;
    }
    reportedBadScale_ = false;
    uniformScale = scaleX;
    const float damping = mouseDown ? dampingDown : dampingUp;
    const kernels::DeformerState state = State();
    const float dt = engine().time.deltaTime;
    if (deformingMesh->vertices.size() != displacedVertices.size()) {
        // The mesh was given other vertices behind the deformer's back: it takes the deformer's again.
        kernels::DeformerStep(state, springForce, damping, uniformScale, dt);
        deformingMesh->SetVertices(displacedVertices.ToVectors());
        deformingMesh->RecalculateNormals();
        return;
    }
    // Each piece of vertices is stepped just before the normals read it, and the normals read
    // the position columns in place.
    deformingMesh->WriteVerticesAndRecalculate(
        [&](int begin, int end, Vector3* out) {
            kernels::DeformerStep(state.Slice(begin, end), springForce, damping, uniformScale, dt, out + begin);
        },
        {.columns = state.displaced});
}

void MeshDeformer::UpdateVertex(int i) {
    const float dt = engine().time.deltaTime;
    const size_t k = static_cast<size_t>(i);
    Vector3 velocity = vertexVelocities[k];
    const Vector3 displaced = displacedVertices[k];
    const Vector3 displacement = displaced - static_cast<Vector3>(originalVertices[k]);
    velocity = velocity - (displacement * springForce) * dt;
    const float damping = mouseDown ? dampingDown : dampingUp;
    velocity = velocity * (1.0f - damping * dt);
    vertexVelocities[k] = velocity;
    displacedVertices[k] = displaced + velocity * (dt / uniformScale);
}

void MeshDeformer::AddDeformingForce(Vector3 point, float force) {
    if (displacedVertices.empty()) return;
    const Vector3 local = transform().InverseTransformPoint(point);
    // An object scaled to 0 along an axis has no inverse there: such a press would write NaN
    // into every velocity, so it is dropped (Update reports the scale).
    if (!std::isfinite(local.x) || !std::isfinite(local.y) || !std::isfinite(local.z)) return;
    kernels::DeformerPressVertices(State(), local, force, uniformScale, engine().time.deltaTime);
}

void MeshDeformer::AddForceToVertex(int i, Vector3 point, float force) {
    const size_t k = static_cast<size_t>(i);
    const Vector3 q = (static_cast<Vector3>(displacedVertices[k]) - point) * uniformScale;
    float f = force / (q.SqrMagnitude() + 1.0f);
    f = engine().time.deltaTime * f;
    vertexVelocities[k] = static_cast<Vector3>(vertexVelocities[k]) + q.Normalized() * f;
}

}  // namespace squish
