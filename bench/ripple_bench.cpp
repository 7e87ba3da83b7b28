// The ripple surface: one late step (the wave step) plus the displacement of the mesh, on a
// cols x cols grid over a plane of (cols + 1)^2 vertices, against the plain yardstick.
#include <benchmark/benchmark.h>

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

struct RippleScene {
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

void BM_RippleStep(benchmark::State& state) {
    RippleScene scene(static_cast<int>(state.range(0)));
    ModContext context{*scene.host, scene.engine};
    AllocationWatch allocations;
    for (auto _ : state) {
        if (scene.ripple->ModLateUpdate(context)) scene.ripple->Modify(*scene.host);
        benchmark::ClobberMemory();
    }
    allocations.Report(state);
    state.counters["vertices"] = static_cast<double>(scene.host->verts.size());
}

void BM_RippleStepReference(benchmark::State& state) {
    const int cols = static_cast<int>(state.range(0));
    RippleScene scene(cols);
    reference::RippleSurface plain;
    plain.cols = cols;
    plain.rows = cols;
    plain.Setup(scene.host->verts, scene.host->bbox);
    plain.buffer1 = scene.ripple->buffer1;
    plain.buffer2 = scene.ripple->buffer2;
    plain.input = scene.ripple->input;
    std::vector<Vector3> out(scene.host->verts.size());
    AllocationWatch allocations;
    for (auto _ : state) {
        plain.LateStep();
        plain.Modify(scene.host->verts, out);
        benchmark::ClobberMemory();
    }
    allocations.Report(state);
}

// The ripple's whole frame as the engine runs it: the step, the displacement and the mesh
// modifier's upload (the displaced vertices become the mesh's, then its normals and bounds).
void BM_RippleFrame(benchmark::State& state) {
    RippleScene scene(static_cast<int>(state.range(0)));
    AllocationWatch allocations;
    for (auto _ : state) {
        scene.engine.RunFrame(1.0f / 60.0f);
        benchmark::ClobberMemory();
    }
    allocations.Report(state);
}

void BM_RippleFrameReference(benchmark::State& state) {
    const int cols = static_cast<int>(state.range(0));
    RippleScene scene(cols);
    reference::RippleSurface plain;
    plain.cols = cols;
    plain.rows = cols;
    plain.Setup(scene.host->verts, scene.host->bbox);
    plain.buffer1 = scene.ripple->buffer1;
    plain.buffer2 = scene.ripple->buffer2;
    plain.input = scene.ripple->input;
    Mesh mesh(*scene.host->gameObject().GetComponent<MeshFilter>()->sharedMesh);
    std::vector<Vector3> out(scene.host->verts.size());
    reference::Scratch scratch;
    mesh.SetVertices(out);  // sizes the scratch sums and the mesh's columns once
    reference::RecalculateNormals(mesh, scratch);
    AllocationWatch allocations;
    for (auto _ : state) {
        plain.LateStep();
        plain.Modify(scene.host->verts, out);
        mesh.SetVertices(out);
        reference::RecalculateNormals(mesh, scratch);
        mesh.RecalculateBounds();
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
BENCHMARK(BM_RippleFrameReference)->Apply(Grids);

}  // namespace
}  // namespace squish::bench
