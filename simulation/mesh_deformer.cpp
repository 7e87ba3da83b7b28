/*
 * Moves a mesh's vertices as damped springs around their rest positions and writes the result into
 * the mesh. Start captures the rest shape into three vertex arrays; presses then add to the
 * velocities only, and the next Update turns those velocities into positions. Both paths hand the
 * arrays to the kernels through State, piece by piece.
 */
#include "simulation/mesh_deformer.h"

#include <cmath>
#include <utility>

#include "platform/engine.h"
#include "simulation/kernels/deformer_kernels.h"
#include "simulation/spring_body.h"

namespace squish {

void MeshDeformer::Start() {
    deformingMesh = spring_body::TakeMesh(gameObject().GetComponent<MeshFilter>(), gameObject(), "MeshDeformer");
    // Without a mesh the arrays stay empty, and that is what Update and AddDeformingForce test
    // before doing any work.
    if (deformingMesh)
        spring_body::CaptureRestShape(*deformingMesh, originalVertices, displacedVertices, vertexVelocities);
}

kernels::DeformerState MeshDeformer::State() {
    // as_const picks the const column access, so a step can read the rest positions but not write
    // them.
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
    // A usable scale re-arms the message, so a later bad scale is logged once more.
    reportedBadScale_ = false;
    uniformScale = scaleX;
    const float damping = mouseDown ? dampingDown : dampingUp;
    const kernels::DeformerState state = State();
    const float dt = engine().time.deltaTime;
    // Each piece of vertices is stepped just before the normals read it, and the normals read
    // the position columns in place. Tangents follow the skin too: the materials' relief maps
    // are laid on them.
    spring_body::WriteIntoMesh(*deformingMesh, state.count,
                               [&](int begin, int end, Vector3* out) {
                                   // The state slice starts at vertex begin, so the output pointer
                                   // has to be moved by the same amount.
                                   kernels::DeformerStep(state.Slice(begin, end), springForce, damping, uniformScale,
                                                         dt, out + begin);
                               },
                               {.tangents = true, .columns = state.displaced});
}

void MeshDeformer::UpdateVertex(int i) {
    const float dt = engine().time.deltaTime;
    const size_t k = static_cast<size_t>(i);
    Vector3 velocity = vertexVelocities[k];
    const Vector3 displaced = displacedVertices[k];
    const Vector3 displacement = displaced - static_cast<Vector3>(originalVertices[k]);
    // With springForce 20, a vertex 0.1 from rest and dt 0.02, velocity changes by -0.04; damping
    // 5 then scales it by 0.9 to -0.036.
    velocity = velocity - (displacement * springForce) * dt;
    const float damping = mouseDown ? dampingDown : dampingUp;
    velocity = velocity * (1.0f - damping * dt);
    vertexVelocities[k] = velocity;
    // The position uses the velocity just updated, not the old one. Dividing by uniformScale turns
    // that velocity into mesh-local movement, so the scale must not be 0.
    displacedVertices[k] = displaced + velocity * (dt / uniformScale);
}

void MeshDeformer::AddDeformingForce(Vector3 point, float force) {
    if (displacedVertices.empty()) return;
    const Vector3 local = transform().InverseTransformPoint(point);
    // An object scaled to 0 along an axis has no inverse there: such a press would write NaN
    // into every velocity, so it is dropped (Update reports the scale).
    if (!std::isfinite(local.x) || !std::isfinite(local.y) || !std::isfinite(local.z)) return;
    const kernels::DeformerState state = State();
    const float dt = engine().time.deltaTime;
    // Every piece gets the same local point and dt, so the result does not depend on where the
    // vertices are split.
    spring_body::ForEachPiece(state.count, [&](int begin, int end) {
        kernels::DeformerPressVertices(state.Slice(begin, end), local, force, uniformScale, dt);
    });
}

void MeshDeformer::AddForceToVertex(int i, Vector3 point, float force) {
    const size_t k = static_cast<size_t>(i);
    const Vector3 q = (static_cast<Vector3>(displacedVertices[k]) - point) * uniformScale;
    // The 1 added to the squared distance keeps the divisor from reaching 0 at the point itself.
    // Force 10 gives 10 at distance 0, 5 at distance 1 and 2 at distance 2.
    float f = force / (q.SqrMagnitude() + 1.0f);
    f = engine().time.deltaTime * f;
    vertexVelocities[k] = static_cast<Vector3>(vertexVelocities[k]) + q.Normalized() * f;
}

}  // namespace squish
