// The spring mesh deformer written the plain way, as its behaviour reads: per vertex, one
// Vector3 operation at a time. The yardstick of the optimised MeshDeformer (benchmarks time it,
// tests demand the same bits).
#pragma once

#include <vector>

#include "platform/engine.h"
#include "platform/mesh.h"
#include "testkit/mesh_reference.h"

namespace squish::reference {

class DeformerBody {
public:
    float springForce = 20.0f;
    float dampingDown = 5.0f;
    float dampingUp = 5.0f;
    float uniformScale = 1.0f;
    Mesh* deformingMesh = nullptr;
    std::vector<Vector3> originalVertices;
    std::vector<Vector3> displacedVertices;
    std::vector<Vector3> vertexVelocities;
    Scratch meshScratch;  // the plain normal sums

    void Start(Mesh& mesh) {
        deformingMesh = &mesh;
        originalVertices = mesh.vertices;
        displacedVertices = mesh.vertices;
        vertexVelocities.assign(mesh.vertices.size(), Vector3::Zero());
    }

    void UpdateVertex(int i, bool mouseDown, float dt) {
        const size_t k = static_cast<size_t>(i);
        Vector3 velocity = vertexVelocities[k];
        const Vector3 displacement = displacedVertices[k] - originalVertices[k];
        velocity = velocity - (displacement * springForce) * dt;
        const float damping = mouseDown ? dampingDown : dampingUp;
        velocity = velocity * (1.0f - damping * dt);
        vertexVelocities[k] = velocity;
        displacedVertices[k] = displacedVertices[k] + velocity * (dt / uniformScale);
    }

    // The vertex loop alone (what the exactness tests compare).
    void StepVertices(float localScaleX, bool mouseDown, float dt) {
        uniformScale = localScaleX;
        for (int i = 0; i < static_cast<int>(displacedVertices.size()); ++i) UpdateVertex(i, mouseDown, dt);
    }

    // The whole step: vertices, then the mesh's positions and normals.
    void Update(const Transform& transform, bool mouseDown, float dt) {
        StepVertices(transform.localScale.x, mouseDown, dt);
        deformingMesh->SetVertices(displacedVertices);
        RecalculateNormals(*deformingMesh, meshScratch);
    }

    void AddForceToVertex(int i, Vector3 point, float force, float dt) {
        const size_t k = static_cast<size_t>(i);
        const Vector3 pointToVertex = (displacedVertices[k] - point) * uniformScale;
        float attenuatedForce = force / (pointToVertex.SqrMagnitude() + 1.0f);
        attenuatedForce = dt * attenuatedForce;
        vertexVelocities[k] = vertexVelocities[k] + pointToVertex.Normalized() * attenuatedForce;
    }

    void AddDeformingForce(const Transform& transform, Vector3 point, float force, float dt) {
        const Vector3 local = transform.InverseTransformPoint(point);
        for (int i = 0; i < static_cast<int>(displacedVertices.size()); ++i) AddForceToVertex(i, local, force, dt);
    }
};

}  // namespace squish::reference
