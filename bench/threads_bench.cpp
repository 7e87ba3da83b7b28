// How the loops that the shared job pool cuts into pieces scale over threads (second argument:
// 1, 2, 4, 8): mesh shading (normals and tangents) on 40 k and 160 k vertices (and 10 k) and the
// deformer's frame; the jelly's frame on the pool is BM_JellyFrame/<v>/threads:<t> in jelly_bench.cpp.
// Wall time (UseRealTime): the caller
// waits for every piece. Every other benchmark of this binary runs with a pool of one thread, so
// its figures stay those of one core (bench/README.md).
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "bench/alloc_counter.h"
#include "bench/bench_scenes.h"
#include "platform/engine.h"
#include "platform/mesh.h"
#include "simulation/mesh_deformer.h"

namespace squish::bench {
namespace {

// The binary's pool starts at one thread, before any benchmark runs.
const bool kOneThreadByDefault = [] {
    JobPool::SetSharedThreads(1);
    return true;
}();

constexpr float kDt = 1.0f / 60.0f;

// The shared pool at state.range(1) threads for one benchmark, back to one after it.
class PoolOf {
public:
    explicit PoolOf(benchmark::State& state) : state_(state) {
        JobPool::SetSharedThreads(static_cast<int>(state.range(1)));
    }
    ~PoolOf() {
        state_.counters["threads"] = JobPool::Shared().threads();
        JobPool::SetSharedThreads(1);
    }
    PoolOf(const PoolOf&) = delete;
    PoolOf& operator=(const PoolOf&) = delete;

private:
    benchmark::State& state_;
};

// A dented cube-sphere slime mesh: what a soft body hands the shading each frame.
void BM_ThreadsMeshShading(benchmark::State& state) {
    (void)kOneThreadByDefault;
    PoolOf pool(state);
    const std::shared_ptr<Mesh> mesh = SphereOfAbout(static_cast<int>(state.range(0)));
    for (size_t i = 0; i < mesh->vertices.size(); ++i) mesh->vertices[i].z += 0.01f * static_cast<float>(i % 7);
    mesh->MarkChanged();
    mesh->RecalculateNormalsAndTangents();  // builds the table
    AllocationWatch allocations;
    for (auto _ : state) {
        mesh->RecalculateNormalsAndTangents();
        benchmark::ClobberMemory();
    }
    allocations.Report(state);
    state.counters["vertices"] = mesh->vertexCount();
}

// The deformer's frame under a held mouse button: the two presses of the mouse mode on the slime
// under the pointer, then the step with the mesh's positions, normals and tangents. Undamped,
// for the reason given in jelly_bench.cpp.
void BM_ThreadsDeformerFrame(benchmark::State& state) {
    PoolOf pool(state);
    Engine engine;
    GameObject& object = MakeSlimeObject(engine, SphereOfAbout(static_cast<int>(state.range(0))));
    MeshDeformer& deformer = object.AddComponent<MeshDeformer>();
    deformer.dampingUp = deformer.dampingDown = 0.0f;
    engine.RunFrame(kDt);
    engine.time.deltaTime = kDt;
    const Vector3 point = FingerPoint(object.transform(), 0);
    AllocationWatch allocations;
    for (auto _ : state) {
        deformer.AddDeformingForce(point, 10.0f);
        deformer.AddDeformingForce(point, 10.0f);
        deformer.Update();
        benchmark::ClobberMemory();
    }
    allocations.Report(state);
    state.counters["vertices"] = static_cast<double>(deformer.displacedVertices.size());
}

void SizesAndThreads(benchmark::internal::Benchmark* b) {
    for (int v : {40000, 160000})
        for (int t : {1, 2, 4, 8}) b->Args({v, t});
    b->Unit(benchmark::kMicrosecond)->UseRealTime();
}

// Just above MeshShading::kThreadedVertices: whether the threaded sweeps pay off where they start.
void ThresholdAndThreads(benchmark::internal::Benchmark* b) {
    for (int t : {1, 2, 4}) b->Args({10000, t});
    b->Unit(benchmark::kMicrosecond)->UseRealTime();
}

BENCHMARK(BM_ThreadsMeshShading)->Apply(ThresholdAndThreads)->Apply(SizesAndThreads);
BENCHMARK(BM_ThreadsDeformerFrame)->Apply(SizesAndThreads);

}  // namespace
}  // namespace squish::bench
