// The ripple surface on a cols x cols grid over a plane of (cols + 1)^2 vertices, against the
// plain yardstick: the step with the displacement written into the mesh, and whole frames with
// the mesh modifier's upload path.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "bench/alloc_counter.h"
#include "content/meshes.h"
#include "platform/mesh.h"
#include "platform/render.h"
#include "simulation/meld_dynamic_ripple.h"
#include "testkit/mesh_reference.h"
#include "testkit/ripple_reference.h"

namespace squish::bench {
namespace {

// The rows run on one thread unless they say otherwise; the pool's size is restored after.
struct PoolThreads {
    explicit PoolThreads(int threads) : before(JobPool::Shared().threads()) { JobPool::SetSharedThreads(threads); }
    ~PoolThreads() { JobPool::SetSharedThreads(before); }
    int before;
};

struct RippleScene {
    PoolThreads threads{1};
    Engine engine;
    ModifyObject* host = nullptr;
    MeldDynamicRipple* ripple = nullptr;

    explicit RippleScene(int cols) {
        GameObject& object = engine.CreateObject("Ripple");
        object.AddComponent<MeshFilter>().sharedMesh = MakeRipplePlaneMesh(cols, cols, 4.0f, 4.0f);
        host = &object.AddComponent<ModifyObject>();
        ripple = &object.AddComponent<MeldDynamicRipple>();
        ripple->cols = cols;
        ripple->rows = cols;
        ripple->DropsPerSec = 0.0f;
        engine.RunFrame(1.0f / 60.0f);  // builds the grid
        for (int k = 0; k < 8; ++k) ripple->splashAtPoint(cols / 2 + k, cols / 3 + k, 1.0f);
        ripple->Line(2.0f, 2.0f, static_cast<float>(cols) - 3.0f, static_cast<float>(cols) / 2.0f);
        for (int frame = 0; frame < 10; ++frame) engine.RunFrame(1.0f / 60.0f);
    }
};

// Copies the component's state into the plain surface, so both sides step the same waves.
reference::RippleSurface PlainCopy(const RippleScene& scene, int cols) {
    reference::RippleSurface plain;
    plain.cols = cols;
    plain.rows = cols;
    plain.Setup(scene.host->verts, scene.host->bbox);
    plain.buffer1 = scene.ripple->buffer1;
    plain.buffer2 = scene.ripple->buffer2;
    plain.input = scene.ripple->input;
    plain.swapMe = scene.ripple->swapMe;
    return plain;
}

// One late step (the wave step) and the displacement written into the mesh's own vertex array,
// with the extremes of the displaced axis (the mesh's new bounds). Every iteration writes the
// mesh, also on the steps that leave buffer2 as it was.
void BM_RippleStep(benchmark::State& state) {
    RippleScene scene(static_cast<int>(state.range(0)));
    ModContext context{*scene.host, scene.engine};
    Mesh& mesh = *scene.host->mesh;
    AllocationWatch allocations;
    for (auto _ : state) {
        scene.ripple->ModLateUpdate(context);
        MeshWrite write;
        write.vertices = mesh.vertices;
        write.mustWrite = true;
        scene.ripple->WriteMesh(*scene.host, write);
        benchmark::DoNotOptimize(write.bounds);
        benchmark::ClobberMemory();
    }
    allocations.Report(state);
    state.counters["vertices"] = static_cast<double>(scene.host->verts.size());
}

// BM_RippleStep/1024 on 1, 2, 4 and 8 threads of the job pool (pieces of 32 rows and 32 768
// vertices); run it on as many idle cores.
void BM_RippleStepThreads(benchmark::State& state) {
    RippleScene scene(static_cast<int>(state.range(0)));
    PoolThreads threads(static_cast<int>(state.range(1)));
    ModContext context{*scene.host, scene.engine};
    Mesh& mesh = *scene.host->mesh;
    for (auto _ : state) {
        scene.ripple->ModLateUpdate(context);
        MeshWrite write;
        write.vertices = mesh.vertices;
        write.mustWrite = true;
        scene.ripple->WriteMesh(*scene.host, write);
        benchmark::DoNotOptimize(write.bounds);
        benchmark::ClobberMemory();
    }
}

// The same work the plain way: the two-pass step, the displacement of each vertex object into
// the mesh's array, and the extremes of the displaced axis in a loop of its own.
void BM_RippleStepReference(benchmark::State& state) {
    const int cols = static_cast<int>(state.range(0));
    RippleScene scene(cols);
    reference::RippleSurface plain = PlainCopy(scene, cols);
    std::vector<Vector3>& out = scene.host->mesh->vertices;
    AllocationWatch allocations;
    for (auto _ : state) {
        plain.LateStep();
        plain.Modify(scene.host->verts, out);
        float lo = out[0][plain.vertcomponent], hi = lo;
        for (const Vector3& v : out) {
            lo = std::min(lo, v[plain.vertcomponent]);
            hi = std::max(hi, v[plain.vertcomponent]);
        }
        benchmark::DoNotOptimize(lo);
        benchmark::DoNotOptimize(hi);
        benchmark::ClobberMemory();
    }
    allocations.Report(state);
}

// Two engine frames of the ripple object as the game runs them: each steps the waves; the frame
// whose step writes buffer2 writes the mesh in place and recomputes its normals (the bounds come
// from the kernel), the other leaves the mesh, and so the renderer's copy, as it is. The
// optimised row also carries the engine's own frame work (a few µs).
void BM_RippleFrame(benchmark::State& state) {
    RippleScene scene(static_cast<int>(state.range(0)));
    AllocationWatch allocations;
    for (auto _ : state) {
        scene.engine.RunFrame(1.0f / 60.0f);
        scene.engine.RunFrame(1.0f / 60.0f);
        benchmark::ClobberMemory();
    }
    allocations.Report(state);
}

// The same two frames with the mesh written and recomputed in both: what the upload path costs
// when every frame shows new heights.
void BM_RippleFrameEveryWrite(benchmark::State& state) {
    RippleScene scene(static_cast<int>(state.range(0)));
    AllocationWatch allocations;
    for (auto _ : state) {
        scene.ripple->HeightsChanged();
        scene.engine.RunFrame(1.0f / 60.0f);
        scene.ripple->HeightsChanged();
        scene.engine.RunFrame(1.0f / 60.0f);
        benchmark::ClobberMemory();
    }
    allocations.Report(state);
}

// Two plain frames as the behaviour reads: each steps, displaces every vertex into a copy, copies
// it into the mesh (SetVertices), walks the triangles for the normals and takes the bounds.
void BM_RippleFrameReference(benchmark::State& state) {
    const int cols = static_cast<int>(state.range(0));
    RippleScene scene(cols);
    reference::RippleSurface plain = PlainCopy(scene, cols);
    Mesh mesh(*scene.host->gameObject().GetComponent<MeshFilter>()->sharedMesh);
    std::vector<Vector3> out(scene.host->verts.size());
    reference::Scratch scratch;
    mesh.SetVertices(out);  // sizes the scratch sums and the mesh's columns once
    reference::RecalculateNormals(mesh, scratch);
    AllocationWatch allocations;
    for (auto _ : state) {
        for (int frame = 0; frame < 2; ++frame) {
            plain.LateStep();
            plain.Modify(scene.host->verts, out);
            mesh.SetVertices(out);
            reference::RecalculateNormals(mesh, scratch);
            mesh.RecalculateBounds();
        }
        benchmark::ClobberMemory();
    }
    allocations.Report(state);
}

void Grids(benchmark::internal::Benchmark* b) {
    for (int cols : {64, 256, 1024}) b->Arg(cols);
    b->Unit(benchmark::kMicrosecond);
}

BENCHMARK(BM_RippleStep)->Apply(Grids);
BENCHMARK(BM_RippleStepReference)->Apply(Grids);
BENCHMARK(BM_RippleFrame)->Apply(Grids);
BENCHMARK(BM_RippleFrameEveryWrite)->Apply(Grids);
BENCHMARK(BM_RippleFrameReference)->Apply(Grids);
BENCHMARK(BM_RippleStepThreads)
    ->ArgsProduct({{1024}, {1, 2, 4, 8}})
    ->ArgNames({"cols", "threads"})
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

}  // namespace
}  // namespace squish::bench
