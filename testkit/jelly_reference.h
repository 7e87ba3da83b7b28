// The jelly soft body written the plain way a competent programmer writes it from the
// behaviour: an array of vertex objects, one Vector3 operation at a time, the press point
// brought into the mesh's frame once per press (it is the same point for every vertex), powf
// for the fall-off on every vertex. It is the yardstick of the optimised Jellyfier: the
// benchmarks time it, the tests demand the same bits from the optimised code.
#pragma once

#include <cmath>
#include <vector>

#include "platform/engine.h"
#include "platform/mesh.h"
#include "testkit/mesh_reference.h"

namespace squish::reference {

// The exponent as a value the compiler cannot fold: where it knows the exponent is 2 it would
// put r * r in the place of powf (both compilers do), which is not what powf returns for every
// r. Done once per press, not per vertex.
inline float Opaque(float v) {
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
    asm("" : "+x"(v));
#endif
    return v;
}

class JellyVertex {
public:
    int vertexIndex;
    Vector3 initialVertexPosition;
    Vector3 currentVertexPosition;
    Vector3 currentVelocity;

    JellyVertex(int _vertexIndex, Vector3 _initialVertexPosition, Vector3 _currentVertexPosition,
                Vector3 _currentVelocity)
        : vertexIndex(_vertexIndex),
          initialVertexPosition(_initialVertexPosition),
          currentVertexPosition(_currentVertexPosition),
          currentVelocity(_currentVelocity) {}

    [[nodiscard]] Vector3 GetCurrentDisplacement() const { return currentVertexPosition - initialVertexPosition; }

    void UpdateVelocity(float _bounceSpeed, float dt) {
        currentVelocity = currentVelocity - (GetCurrentDisplacement() * _bounceSpeed) * dt;
    }

    void Settle(float _stiffness, float dt) { currentVelocity = currentVelocity * (1.0f - dt * _stiffness); }

    // `local` is the press point already in the mesh's frame.
    void ApplyPressureToVertex(Vector3 local, float _pressure, float _targetElevation, float _follow, float _maxFollow,
                               float _aoe, float _sum, float dt) {
        const Vector3 d = currentVertexPosition - local;
        const float r = d.Magnitude();
        const float f = _pressure / (std::pow(r, _aoe) + _sum);
        currentVelocity = currentVelocity + (d * (f * dt) + (Vector3::Forward() * _targetElevation) * f);
        const Vector3 displacement = GetCurrentDisplacement();
        const Vector3 follow = (Vector3(displacement.x, displacement.y, 0.0f) * _follow) / r;
        if (follow.Magnitude() < _maxFollow) currentVelocity = currentVelocity + follow;
    }
};

class JellyBody {
public:
    float bounceSpeed = 0.0f;
    float stiffness = 0.0f;
    Mesh* mesh = nullptr;
    std::vector<JellyVertex> jellyVertices;
    std::vector<Vector3> currentMeshVertices;
    Scratch meshScratch;  // the plain normal and tangent sums

    void GetVertices(Mesh& target) {
        mesh = &target;
        const int n = target.vertexCount();
        jellyVertices.clear();
        jellyVertices.reserve(static_cast<size_t>(n));
        currentMeshVertices.resize(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) {
            const Vector3 v = target.vertices[static_cast<size_t>(i)];
            jellyVertices.emplace_back(i, v, v, Vector3::Zero());
            currentMeshVertices[static_cast<size_t>(i)] = v;
        }
    }

    // The vertex loop alone (what the exactness tests compare).
    void StepVertices(float dt) {
        for (size_t i = 0; i < jellyVertices.size(); ++i) {
            JellyVertex& v = jellyVertices[i];
            v.UpdateVelocity(bounceSpeed, dt);
            v.Settle(stiffness, dt);
            v.currentVertexPosition = v.currentVertexPosition + v.currentVelocity * dt;
            currentMeshVertices[i] = v.currentVertexPosition;
        }
    }

    // The whole step: vertices, then the mesh's positions, bounds, normals and tangents.
    void UpdateVertices(float dt) {
        StepVertices(dt);
        mesh->SetVertices(currentMeshVertices);
        mesh->RecalculateBounds();
        RecalculateNormals(*mesh, meshScratch);
        RecalculateTangents(*mesh, meshScratch);
    }

    void ApplyPressureToPoint(const Transform& transform, Vector3 _point, float _pressure, float _targetElevation,
                              float _follow, float _maxFollow, float _aoe, float _sum, float dt) {
        const Vector3 local = transform.InverseTransformPoint(_point);
        const float aoe = Opaque(_aoe);
        for (JellyVertex& v : jellyVertices)
            v.ApplyPressureToVertex(local, _pressure, _targetElevation, _follow, _maxFollow, aoe, _sum, dt);
    }
};

}  // namespace squish::reference
