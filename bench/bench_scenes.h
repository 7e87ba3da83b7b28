// Scenes the soft-body benchmarks run on: a headless engine, sphere slimes of a chosen vertex
// count, ripple planes of a chosen grid.
#pragma once

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>

#include "content/meshes.h"
#include "platform/engine.h"
#include "platform/mesh.h"
#include "platform/render.h"

namespace squish::bench {

// A cube-sphere of about `vertices` vertices (6 n^2 + 2 exactly) and radius 0.5.
inline std::shared_ptr<Mesh> SphereOfAbout(int vertices) {
    const int n = static_cast<int>(std::lround(std::sqrt(static_cast<double>(vertices - 2) / 6.0)));
    auto mesh = MakeSphereMesh(n, 0.5f);
    mesh->RecalculateBounds();
    return mesh;
}

// An object with its own mesh in a MeshFilter, placed and turned a little like a scene slime.
inline GameObject& MakeSlimeObject(Engine& engine, const std::shared_ptr<Mesh>& mesh) {
    GameObject& object = engine.CreateObject("Slime");
    object.transform().localPosition = {0.1f, -0.2f, 0.3f};
    object.transform().localRotation = Quaternion::Euler(10.0f, 20.0f, 0.0f);
    object.transform().localScale = {1.1f, 0.9f, 1.0f};
    object.AddComponent<MeshFilter>().sharedMesh = mesh;
    return object;
}

// The share of the mesh's normal and tangent work its vector loops take, as counters "runTris"
// and "runVerts" (fractions of the triangles and vertices).
inline void ReportShadingCoverage(benchmark::State& state, const Mesh& mesh) {
    const MeshShading::Coverage c = mesh.shadingCoverage();
    state.counters["runTris"] = c.triangles > 0 ? static_cast<double>(c.trianglesInRuns) / c.triangles : 0.0;
    state.counters["runVerts"] = c.vertices > 0 ? static_cast<double>(c.verticesInRuns) / c.vertices : 0.0;
}

// Press points in world space on the front of a slime, one per finger.
inline Vector3 FingerPoint(const Transform& slime, int finger) {
    const float a = 1.3f * static_cast<float>(finger);
    const float r = 0.1f + 0.05f * static_cast<float>(finger);
    return slime.TransformPoint({r * std::cos(a), r * std::sin(a), -0.45f});
}

// The press parameters the benchmarks use: a quadratic fall-off with the follow term on.
struct PressParameters {
    float pressure = 2.0f;
    float targetElevation = 0.1f;
    float follow = 1.2f;
    float maxFollow = 0.05f;
    float aoe = 2.0f;
    float sum = 0.2f;
};

}  // namespace squish::bench
