// The spring mesh deformer: one step (vertices, then the mesh's positions and normals) and one
// press, against the plain per-vertex yardstick.
#include <benchmark/benchmark.h>

#include <utility>
#include <vector>
#include "bench/alloc_counter.h"
#include "bench/bench_scenes.h"
#include "testkit/deformer_reference.h"

#include "simulation/kernels/deformer_kernels.h"
#include "simulation/mesh_deformer.h"

namespace squish::bench {
namespace {

// Measures the spring deformer on a slime already dented by a few pressed frames, pairing each
// timed operation with the same operation on the reference body. Every benchmark builds its scene
// outside the timed loop, then repeats one call: a whole step, the vertex loop alone, or a press.
// The reference scene contains a full deformer scene and borrows its transform, finger point and
// mesh, so both sides of a ratio work on the same slime.
constexpr float kDt = 1.0f / 60.0f;
constexpr float kForce = 10.0f;

// Undamped (damping 0), for the reason given in jelly_bench.cpp: no drift into subnormals.
struct DeformerScene {
    Engine engine;
    GameObject* object = nullptr;
    MeshDeformer* deformer = nullptr;

    explicit DeformerScene(int vertices) {
        object = &MakeSlimeObject(engine, SphereOfAbout(vertices));
        deformer = &object->AddComponent<MeshDeformer>();
        // Set before the first frame, so that no step runs with the component's default damping.
        deformer->dampingUp = deformer->dampingDown = 0.0f;
        engine.RunFrame(kDt);
        // Five presses, each followed by a frame, so the timed loop starts from a slime in motion
        // and not at rest.
        for (int frame = 0; frame < 5; ++frame) {
            Press();
            engine.RunFrame(kDt);
        }
        // The benchmarks call the deformer directly, outside RunFrame, and pass it no step length;
        // the reference body gets kDt as an argument instead.
        engine.time.deltaTime = kDt;
    }
    void Press() { deformer->AddDeformingForce(FingerPoint(object->transform(), 0), kForce); }
};

struct DeformerReferenceScene {
    DeformerScene scene;
    Mesh mesh;
    reference::DeformerBody body;

    // Members initialise in declaration order, so scene must stay declared before mesh: the copy
    // is taken from a deformer that has already started and been dented.
    explicit DeformerReferenceScene(int vertices) : scene(vertices), mesh(*scene.deformer->deformingMesh) {
        body.Start(mesh);
        body.dampingUp = body.dampingDown = 0.0f;
        for (int frame = 0; frame < 5; ++frame) {
            Press();
            body.Update(scene.object->transform(), false, kDt);
        }
    }
    void Press() {
        body.AddDeformingForce(scene.object->transform(), FingerPoint(scene.object->transform(), 0), kForce, kDt);
    }
};

void BM_DeformerStep(benchmark::State& state) {
    DeformerScene scene(static_cast<int>(state.range(0)));
    AllocationWatch allocations;
    for (auto _ : state) {
        // Called directly, so the rest of the engine's frame stays out of the timing.
        scene.deformer->Update();
        benchmark::ClobberMemory();
    }
    allocations.Report(state);
    // The real count, since the sphere only approximates the size asked for.
    state.counters["vertices"] = static_cast<double>(scene.deformer->displacedVertices.size());
}

void BM_DeformerStepReference(benchmark::State& state) {
    DeformerReferenceScene scene(static_cast<int>(state.range(0)));
    AllocationWatch allocations;
    for (auto _ : state) {
        scene.body.Update(scene.scene.object->transform(), false, kDt);
        benchmark::ClobberMemory();
    }
    allocations.Report(state);
    state.counters["vertices"] = static_cast<double>(scene.body.displacedVertices.size());
}

// The vertex loop of the step alone, without the mesh's upload and normals.
void BM_DeformerStepVertices(benchmark::State& state) {
    DeformerScene scene(static_cast<int>(state.range(0)));
    MeshDeformer& d = *scene.deformer;
    // Built once for all iterations, so nothing in the loop may resize these columns.
    const kernels::DeformerState s{d.displacedVertices.columns(), d.vertexVelocities.columns(),
                                   std::as_const(d.originalVertices).columns(),
                                   static_cast<int>(d.displacedVertices.size())};
    AllocationWatch allocations;
    for (auto _ : state) {
        // One damping value is enough here because the scene sets both to 0.
        kernels::DeformerStep(s, d.springForce, d.dampingUp, d.uniformScale, kDt);
        benchmark::ClobberMemory();
    }
    allocations.Report(state);
}

void BM_DeformerStepVerticesReference(benchmark::State& state) {
    DeformerReferenceScene scene(static_cast<int>(state.range(0)));
    AllocationWatch allocations;
    for (auto _ : state) {
        scene.body.StepVertices(scene.scene.object->transform().localScale.x, false, kDt);
        benchmark::ClobberMemory();
    }
    allocations.Report(state);
}

void BM_DeformerPress(benchmark::State& state) {
    DeformerScene scene(static_cast<int>(state.range(0)));
    AllocationWatch allocations;
    for (auto _ : state) {
        // No step runs between presses, so the row holds the cost of the press alone.
        scene.Press();
        benchmark::ClobberMemory();
    }
    allocations.Report(state);
}

void BM_DeformerPressReference(benchmark::State& state) {
    DeformerReferenceScene scene(static_cast<int>(state.range(0)));
    AllocationWatch allocations;
    for (auto _ : state) {
        scene.Press();
        benchmark::ClobberMemory();
    }
    allocations.Report(state);
}

void Sizes(benchmark::internal::Benchmark* b) {
    // Each count becomes range(0); with six benchmarks registered, that gives 18 rows.
    for (int v : {2500, 40000, 160000}) b->Arg(v);
    b->Unit(benchmark::kMicrosecond);
}

BENCHMARK(BM_DeformerStep)->Apply(Sizes);
BENCHMARK(BM_DeformerStepReference)->Apply(Sizes);
BENCHMARK(BM_DeformerStepVertices)->Apply(Sizes);
BENCHMARK(BM_DeformerStepVerticesReference)->Apply(Sizes);
BENCHMARK(BM_DeformerPress)->Apply(Sizes);
BENCHMARK(BM_DeformerPressReference)->Apply(Sizes);

}  // namespace
}  // namespace squish::bench
