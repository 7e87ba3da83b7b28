// The jelly soft body: one step (vertices, then the mesh's positions, bounds, normals and
// tangents) and one frame of presses, against the plain object-per-vertex yardstick.
#include <benchmark/benchmark.h>

#include <utility>
#include <vector>
#include "bench/alloc_counter.h"
#include "bench/bench_scenes.h"
#include "testkit/jelly_reference.h"

#include "platform/base/simd/kernel_isa.h"
#include "simulation/jellyfier.h"
#include "simulation/kernels/jelly_kernels.h"
#include "simulation/spring_body.h"

namespace squish::bench {
namespace {

constexpr float kDt = 1.0f / 60.0f;

// A started Jellyfier, already dented by a few frames of presses. It is not damped
// (stiffness 0: the factor 1 - dt * stiffness is exactly 1): a damped slime stepped thousands of
// times drifts into subnormal floats, which the exact arithmetic may not flush and which are
// many times slower on most processors; an undamped one keeps swinging at the same cost per
// step as a slime under the finger.
struct JellyScene {
    Engine engine;
    GameObject* object = nullptr;
    Jellyfier* jelly = nullptr;
    PressParameters press;

    // On one thread unless told otherwise: the rows are figures of one core, but the threads rows.
    explicit JellyScene(int vertices, int threads = 1) {
        JobPool::SetSharedThreads(threads);
        object = &MakeSlimeObject(engine, SphereOfAbout(vertices));
        jelly = &object->AddComponent<Jellyfier>();
        jelly->bounceSpeed = 60.0f;
        jelly->stiffness = 0.0f;
        engine.RunFrame(kDt);  // start-up and a first step
        for (int frame = 0; frame < 5; ++frame) {
            Press(5);
            engine.RunFrame(kDt);
        }
        engine.time.deltaTime = kDt;
    }
    // The presses wait for the next step (or ApplyPendingPresses), which takes them in one pass.
    void Press(int fingers) {
        for (int f = 0; f < fingers; ++f)
            jelly->ApplyPressureToPoint(FingerPoint(object->transform(), f), press.pressure, press.targetElevation,
                                        press.follow, press.maxFollow, press.aoe, press.sum);
    }
};

// The dented slime's vertex state in columns of the benchmark's own (the Jellyfier keeps its
// columns private), for the kernels alone: its rest shape and positions, velocities from zero.
struct VertexColumns {
    Vector3Columns rest, position, velocity;

    explicit VertexColumns(const Jellyfier& jelly) : position(jelly.currentMeshVertices) {
        std::vector<Vector3> shape(jelly.jellyVertices.size());
        for (JellyVertex v : jelly.jellyVertices) shape[static_cast<size_t>(v.vertexIndex)] = v.initialVertexPosition;
        rest.Assign(shape);
        velocity.AssignZero(shape.size());
    }
    kernels::JellyState State() {
        return {position.columns(), velocity.columns(), std::as_const(rest).columns(), static_cast<int>(rest.size())};
    }
};

// The plain model on a copy of the same dented mesh.
struct JellyReferenceScene {
    JellyScene scene;
    Mesh mesh;
    reference::JellyBody body;

    explicit JellyReferenceScene(int vertices) : scene(vertices), mesh(*scene.jelly->mesh) {
        body.GetVertices(mesh);
        body.bounceSpeed = scene.jelly->bounceSpeed;
        body.stiffness = scene.jelly->stiffness;
        for (int frame = 0; frame < 5; ++frame) {
            Press(5);
            body.UpdateVertices(kDt);
        }
    }
    void Press(int fingers) {
        const PressParameters& p = scene.press;
        for (int f = 0; f < fingers; ++f)
            body.ApplyPressureToPoint(scene.object->transform(), FingerPoint(scene.object->transform(), f), p.pressure,
                                      p.targetElevation, p.follow, p.maxFollow, p.aoe, p.sum, kDt);
    }
};

void BM_JellyStep(benchmark::State& state) {
    JellyScene scene(static_cast<int>(state.range(0)));
    scene.jelly->UpdateVertices();
    AllocationWatch allocations;
    for (auto _ : state) {
        scene.jelly->UpdateVertices();
        benchmark::ClobberMemory();
    }
    allocations.Report(state);
    state.counters["vertices"] = static_cast<double>(scene.jelly->jellyVertices.size());
    ReportShadingCoverage(state, *scene.object->GetComponent<MeshFilter>()->sharedMesh);
}

void BM_JellyStepReference(benchmark::State& state) {
    JellyReferenceScene scene(static_cast<int>(state.range(0)));
    AllocationWatch allocations;
    for (auto _ : state) {
        scene.body.UpdateVertices(kDt);
        benchmark::ClobberMemory();
    }
    allocations.Report(state);
    state.counters["vertices"] = static_cast<double>(scene.body.jellyVertices.size());
}

// The step with normals only (no tangents), on both sides: the same vertex loop written into a
// copy of the dented mesh, then its bounds and normals.
void BM_JellyStepNormals(benchmark::State& state) {
    JellyScene scene(static_cast<int>(state.range(0)));
    VertexColumns columns(*scene.jelly);
    const kernels::JellyState s = columns.State();
    Mesh mesh(*scene.jelly->mesh);
    const auto write = [&](int begin, int end, Vector3* out) {
        kernels::JellyStep(s.Slice(begin, end), out + begin, 60.0f, 0.0f, kDt);
    };
    spring_body::WriteIntoMesh(mesh, s.count, write, {.tangents = false, .bounds = true, .columns = s.position});
    AllocationWatch allocations;
    for (auto _ : state) {
        spring_body::WriteIntoMesh(mesh, s.count, write, {.tangents = false, .bounds = true, .columns = s.position});
        benchmark::ClobberMemory();
    }
    allocations.Report(state);
}

void BM_JellyStepNormalsReference(benchmark::State& state) {
    JellyReferenceScene scene(static_cast<int>(state.range(0)));
    AllocationWatch allocations;
    for (auto _ : state) {
        scene.body.StepVertices(kDt);
        scene.mesh.SetVertices(scene.body.currentMeshVertices);
        scene.mesh.RecalculateBounds();
        reference::RecalculateNormals(scene.mesh, scene.body.meshScratch);
        benchmark::ClobberMemory();
    }
    allocations.Report(state);
}

void BM_JellyPress(benchmark::State& state) {
    JellyScene scene(static_cast<int>(state.range(0)));
    const int fingers = static_cast<int>(state.range(1));
    scene.Press(fingers);
    scene.jelly->ApplyPendingPresses();
    AllocationWatch allocations;
    for (auto _ : state) {
        scene.Press(fingers);
        scene.jelly->ApplyPendingPresses();
        benchmark::ClobberMemory();
    }
    allocations.Report(state);
    state.counters["vertices"] = static_cast<double>(scene.jelly->jellyVertices.size());
}

void BM_JellyPressReference(benchmark::State& state) {
    JellyReferenceScene scene(static_cast<int>(state.range(0)));
    const int fingers = static_cast<int>(state.range(1));
    AllocationWatch allocations;
    for (auto _ : state) {
        scene.Press(fingers);
        benchmark::ClobberMemory();
    }
    allocations.Report(state);
    state.counters["vertices"] = static_cast<double>(scene.body.jellyVertices.size());
}

// The vertex loop of the step alone (spring, damping, motion, positions out), without the
// mesh's upload and recomputations.
void BM_JellyStepVertices(benchmark::State& state) {
    JellyScene scene(static_cast<int>(state.range(0)));
    VertexColumns columns(*scene.jelly);
    const kernels::JellyState s = columns.State();
    std::vector<Vector3> out(columns.rest.size());
    AllocationWatch allocations;
    for (auto _ : state) {
        kernels::JellyStep(s, out.data(), 60.0f, 0.0f, kDt);
        benchmark::ClobberMemory();
    }
    allocations.Report(state);
}

void BM_JellyStepVerticesReference(benchmark::State& state) {
    JellyReferenceScene scene(static_cast<int>(state.range(0)));
    AllocationWatch allocations;
    for (auto _ : state) {
        scene.body.StepVertices(kDt);
        benchmark::ClobberMemory();
    }
    allocations.Report(state);
}

// The target frame: a five-finger press plus one step with bounds, normals and tangents.
void BM_JellyFrame(benchmark::State& state) {
    JellyScene scene(static_cast<int>(state.range(0)));
    AllocationWatch allocations;
    for (auto _ : state) {
        scene.Press(5);
        scene.jelly->UpdateVertices();
        benchmark::ClobberMemory();
    }
    allocations.Report(state);
}

// The same frame with the presses applied in their own pass before the step: what fusing them
// into the step's pieces gains.
void BM_JellyFramePressesApart(benchmark::State& state) {
    JellyScene scene(static_cast<int>(state.range(0)));
    AllocationWatch allocations;
    for (auto _ : state) {
        scene.Press(5);
        scene.jelly->ApplyPendingPresses();
        scene.jelly->UpdateVertices();
        benchmark::ClobberMemory();
    }
    allocations.Report(state);
}

void BM_JellyFrameReference(benchmark::State& state) {
    JellyReferenceScene scene(static_cast<int>(state.range(0)));
    AllocationWatch allocations;
    for (auto _ : state) {
        scene.Press(5);
        scene.body.UpdateVertices(kDt);
        benchmark::ClobberMemory();
    }
    allocations.Report(state);
}

// The frame of a large slime under ten fingers on a pool of `threads` (arg 1): the presses and the
// step in vertex pieces on the pool, then the mesh's bounds, normals and tangents (as the mesh
// does them: on the calling thread, unless its own work is spread too). Wall time: run it on as
// many idle cores as it has threads.
void BM_JellyFrameThreads(benchmark::State& state) {
    JellyScene scene(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    AllocationWatch allocations;
    for (auto _ : state) {
        scene.Press(10);
        scene.jelly->UpdateVertices();
        benchmark::ClobberMemory();
    }
    allocations.Report(state);
}

// The same frame without the mesh's upload and recomputations: what the soft body itself costs.
void BM_JellyFrameVertices(benchmark::State& state) {
    JellyScene scene(static_cast<int>(state.range(0)));
    VertexColumns columns(*scene.jelly);
    const kernels::JellyState s = columns.State();
    std::vector<Vector3> out(columns.rest.size());
    kernels::JellyPressBatch presses;
    const PressParameters p;
    for (int f = 0; f < 5; ++f)
        presses.Add({scene.object->transform().InverseTransformPoint(FingerPoint(scene.object->transform(), f)),
                     p.pressure, p.targetElevation, p.follow, p.maxFollow, p.aoe, p.sum, kDt});
    AllocationWatch allocations;
    for (auto _ : state) {
        presses.Apply(s);
        kernels::JellyStep(s, out.data(), 60.0f, 0.0f, kDt);
        benchmark::ClobberMemory();
    }
    allocations.Report(state);
}

void BM_JellyFrameVerticesReference(benchmark::State& state) {
    JellyReferenceScene scene(static_cast<int>(state.range(0)));
    AllocationWatch allocations;
    for (auto _ : state) {
        scene.Press(5);
        scene.body.StepVertices(kDt);
        benchmark::ClobberMemory();
    }
    allocations.Report(state);
}

// The press in each kernel flavour (arg 2: 0 scalar, 1 SSE2, 2 AVX2), and with a fractional
// exponent, where every vertex calls powf (arg 2 = 3, best flavour).
void BM_JellyPressFlavour(benchmark::State& state) {
    const auto flavour = static_cast<int>(state.range(2));
    const kernels::Isa isa = flavour == 3 ? kernels::BestIsa() : static_cast<kernels::Isa>(flavour);
    if (!kernels::Supported(isa)) {
        state.SkipWithError("flavour not supported here");
        return;
    }
    const kernels::Isa before = kernels::ActiveIsa();
    kernels::SetActiveIsa(isa);
    JellyScene scene(static_cast<int>(state.range(0)));
    if (flavour == 3) scene.press.aoe = 1.37f;
    const int fingers = static_cast<int>(state.range(1));
    AllocationWatch allocations;
    for (auto _ : state) {
        scene.Press(fingers);
        scene.jelly->ApplyPendingPresses();
        benchmark::ClobberMemory();
    }
    allocations.Report(state);
    kernels::SetActiveIsa(before);
}

void Sizes(benchmark::internal::Benchmark* b) {
    for (int v : {2500, 40000, 160000}) b->Arg(v);
    b->Unit(benchmark::kMicrosecond);
}
void SizesAndFingers(benchmark::internal::Benchmark* b) {
    for (int v : {2500, 40000, 160000})
        for (int f : {1, 5}) b->Args({v, f});
    b->Unit(benchmark::kMicrosecond);
}

BENCHMARK(BM_JellyStep)->Apply(Sizes);
BENCHMARK(BM_JellyStepReference)->Apply(Sizes);
BENCHMARK(BM_JellyStepNormals)->Apply(Sizes);
BENCHMARK(BM_JellyStepNormalsReference)->Apply(Sizes);
BENCHMARK(BM_JellyStepVertices)->Apply(Sizes);
BENCHMARK(BM_JellyStepVerticesReference)->Apply(Sizes);
BENCHMARK(BM_JellyPress)->Apply(SizesAndFingers);
BENCHMARK(BM_JellyPressReference)->Apply(SizesAndFingers);
BENCHMARK(BM_JellyFrame)->Apply(Sizes);
BENCHMARK(BM_JellyFramePressesApart)->Apply(Sizes);
BENCHMARK(BM_JellyFrameReference)->Apply(Sizes);
// Named BM_JellyFrame/<v>/threads:<t> beside the five-finger rows.
const auto* const kFrameThreads = [] {
    auto* b = benchmark::RegisterBenchmark("BM_JellyFrame", BM_JellyFrameThreads);
    for (int v : {40000, 160000})
        for (int t : {1, 2, 4, 8}) b->Args({v, t});
    b->ArgNames({"", "threads"})->Unit(benchmark::kMicrosecond)->UseRealTime();
    return b;
}();
BENCHMARK(BM_JellyFrameVertices)->Apply(Sizes);
BENCHMARK(BM_JellyFrameVerticesReference)->Apply(Sizes);
BENCHMARK(BM_JellyPressFlavour)
    ->Args({40000, 5, 0})
    ->Args({40000, 5, 1})
    ->Args({40000, 5, 2})
    ->Args({40000, 5, 3})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace squish::bench
