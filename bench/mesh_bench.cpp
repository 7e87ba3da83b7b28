// What the mesh recomputations the soft bodies call every frame cost on their own (they belong
// to the engine layer's Mesh): positions upload, bounds, normals, tangents, on uv spheres of
// about 2.5 k, 40 k and 160 k vertices (twice as many triangles). The Reference benchmarks run
// the yardstick copy (testkit/mesh_reference.h) on the same scene, so a change to Mesh
// is read as a ratio from one run.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "bench/alloc_counter.h"
#include "platform/base/simd/kernel_isa.h"
#include "testkit/mesh_reference.h"
#include "testkit/test_meshes.h"

namespace squish::bench {
namespace {

// A uv sphere of about `vertices` vertices: (stacks + 1) x (slices + 1) with slices = 1.5625
// stacks (40 411 vertices and 80 k triangles for 40 000), positions moved off the sphere as a
// pressed slime's are.
struct MeshScene {
    std::shared_ptr<Mesh> mesh;
    std::vector<Vector3> positions;
    explicit MeshScene(int vertices) {
        const int stacks = static_cast<int>(std::lround(std::sqrt(static_cast<double>(vertices) * 0.64)));
        const int slices = static_cast<int>(std::lround(static_cast<double>(stacks) * 1.5625));
        mesh = test::MakeSphere(stacks, slices, 0.5f);
        positions = mesh->vertices;
        for (size_t i = 0; i < positions.size(); ++i) positions[i].z += 0.01f * static_cast<float>(i % 7);
        mesh->SetVertices(positions);
        mesh->RecalculateNormals();
        mesh->RecalculateTangents();
    }
};

// One untimed call first (it sizes the scratch), then the timed frames; reports the
// allocations per timed call as "allocs" and the vertex count as "vertices".
template <class Op>
void RunMeshOp(benchmark::State& state, Op op) {
    MeshScene scene(static_cast<int>(state.range(0)));
    op(scene);
    AllocationWatch allocations;
    for (auto _ : state) {
        op(scene);
        benchmark::ClobberMemory();
    }
    allocations.Report(state);
    state.counters["vertices"] = static_cast<double>(scene.mesh->vertexCount());
}

void BM_MeshSetVertices(benchmark::State& state) {
    RunMeshOp(state, [](MeshScene& s) { s.mesh->SetVertices(s.positions); });
}
void BM_MeshRecalculateBounds(benchmark::State& state) {
    RunMeshOp(state, [](MeshScene& s) { s.mesh->RecalculateBounds(); });
}
void BM_MeshRecalculateNormals(benchmark::State& state) {
    RunMeshOp(state, [](MeshScene& s) { s.mesh->RecalculateNormals(); });
}
void BM_MeshRecalculateTangents(benchmark::State& state) {
    RunMeshOp(state, [](MeshScene& s) { s.mesh->RecalculateTangents(); });
}
void BM_MeshNormalsAndTangents(benchmark::State& state) {
    RunMeshOp(state, [](MeshScene& s) { s.mesh->RecalculateNormalsAndTangents(); });
}
// What the Jellyfier calls each frame: the two separate recomputations.
void BM_MeshNormalsThenTangents(benchmark::State& state) {
    RunMeshOp(state, [](MeshScene& s) {
        s.mesh->RecalculateNormals();
        s.mesh->RecalculateTangents();
    });
}

void BM_MeshRecalculateNormalsReference(benchmark::State& state) {
    reference::Scratch scratch;
    RunMeshOp(state, [&](MeshScene& s) { reference::RecalculateNormals(*s.mesh, scratch); });
}
void BM_MeshRecalculateTangentsReference(benchmark::State& state) {
    reference::Scratch scratch;
    RunMeshOp(state, [&](MeshScene& s) { reference::RecalculateTangents(*s.mesh, scratch); });
}
void BM_MeshNormalsAndTangentsReference(benchmark::State& state) {
    reference::Scratch scratch;
    RunMeshOp(state, [&](MeshScene& s) {
        reference::RecalculateNormals(*s.mesh, scratch);
        reference::RecalculateTangents(*s.mesh, scratch);
    });
}

// A recomputation in one kernel flavour (arg 1: 0 scalar, 1 SSE2, 2 AVX2).
template <class Op>
void RunInFlavour(benchmark::State& state, Op op) {
    const auto isa = static_cast<kernels::Isa>(state.range(1));
    if (!kernels::Supported(isa)) {
        state.SkipWithError("flavour not supported here");
        return;
    }
    const kernels::Isa before = kernels::ActiveIsa();
    kernels::SetActiveIsa(isa);
    RunMeshOp(state, op);
    kernels::SetActiveIsa(before);
}

void BM_MeshNormalsFlavour(benchmark::State& state) {
    RunInFlavour(state, [](MeshScene& s) { s.mesh->RecalculateNormals(); });
}

void BM_MeshNormalsAndTangentsFlavour(benchmark::State& state) {
    RunInFlavour(state, [](MeshScene& s) { s.mesh->RecalculateNormalsAndTangents(); });
}

void Sizes(benchmark::internal::Benchmark* b) {
    for (int v : {2500, 40000, 160000}) b->Arg(v);
    b->Unit(benchmark::kMicrosecond);
}

// The 40 k mesh in each flavour.
void Flavours(benchmark::internal::Benchmark* b) {
    for (int f : {0, 1, 2}) b->Args({40000, f});
    b->Unit(benchmark::kMicrosecond);
}

BENCHMARK(BM_MeshSetVertices)->Apply(Sizes);
BENCHMARK(BM_MeshRecalculateBounds)->Apply(Sizes);
BENCHMARK(BM_MeshRecalculateNormals)->Apply(Sizes);
BENCHMARK(BM_MeshRecalculateNormalsReference)->Apply(Sizes);
BENCHMARK(BM_MeshRecalculateTangents)->Apply(Sizes);
BENCHMARK(BM_MeshRecalculateTangentsReference)->Apply(Sizes);
BENCHMARK(BM_MeshNormalsAndTangents)->Apply(Sizes);
BENCHMARK(BM_MeshNormalsAndTangentsReference)->Apply(Sizes);
BENCHMARK(BM_MeshNormalsThenTangents)->Apply(Sizes);
BENCHMARK(BM_MeshNormalsFlavour)->Apply(Flavours);
BENCHMARK(BM_MeshNormalsAndTangentsFlavour)->Apply(Flavours);

}  // namespace
}  // namespace squish::bench
