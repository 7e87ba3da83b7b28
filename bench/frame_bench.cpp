// One whole headless frame of the build's scenes with five fingers pressing: the engine's
// frame (input, pointer and user-interface events, the soft bodies, mesh uploads into the Mesh
// objects) and the renderer's CPU half, the draw list the GL half would bind and draw. No GPU:
// the render step builds the list and stops there.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>

#include "bench/alloc_counter.h"
#include "content/build.h"
#include "content/cubemaps.h"
#include "content/font.h"
#include "content/meshes.h"
#include "content/sounds.h"
#include "content/textures.h"
#include "frontend/gl/draw_list.h"
#include "frontend/gl/font_atlas.h"
#include "platform/render.h"
#include "simulation/mesh_deformer_input.h"

namespace squish::bench {
namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr int kFingers = 5;

struct FrameScene {
    Engine engine;
    DrawList list;
    std::unique_ptr<FontAtlas> font;
    Vector2 fingers[kFingers];
    int frame = 0;

    explicit FrameScene(const std::string& scene) {
        Log::SetEcho(false);
        if (const auto path = FindFontPath()) font = FontAtlas::Load(*path);
        engine.screen.width = kWidth;
        engine.screen.height = kHeight;
        engine.SetBuildScenes(BuildScenes());
        engine.LoadSceneNow(scene);
        engine.render = [this] { list.Build(engine, kWidth, kHeight, font.get()); };
        for (int i = 0; i < 10; ++i) engine.RunFrame(kDt);
    }
    // Five fingers spread over the slimes in view, pressed and held.
    void PressAt(const Vector3* world, int count) {
        const Camera* camera = Camera::main();
        for (int f = 0; f < kFingers; ++f) {
            const Vector3 s = camera->WorldToScreenPoint(world[f % count]);
            fingers[f] = {s.x + static_cast<float>(f) * 12.0f, s.y + static_cast<float>(f % 2) * 10.0f};
            engine.input.PushTouchDown(f, fingers[f]);
        }
        for (int i = 0; i < 10; ++i) Step();
    }
    // The fingers knead in small circles, as they do on a phone (a still finger would let the
    // slime settle into a fixed dent, where the velocities decay towards subnormal numbers).
    void Step() {
        ++frame;
        for (int f = 0; f < kFingers; ++f) {
            const float a = static_cast<float>(frame) * 0.2f + static_cast<float>(f);
            engine.input.PushTouchMove(f, fingers[f] + Vector2{std::cos(a) * 6.0f, std::sin(a) * 6.0f});
        }
        engine.RunFrame(kDt);
    }
};

void Report(benchmark::State& state, const FrameScene& s) {
    state.counters["draws"] = benchmark::Counter(static_cast<double>(s.list.items().size()));
    state.counters["uiVerts"] = benchmark::Counter(static_cast<double>(s.list.uiVertices().size()));
}

void BM_Frame_SampleScene(benchmark::State& state) {
    FrameScene s("SampleScene");
    const Vector3 slime = s.engine.Find("Slime")->transform().position();
    const Vector3 points[1] = {slime + Vector3{-0.1f, 0.1f, -0.5f}};
    s.PressAt(points, 1);
    AllocationWatch watch;
    for (auto _ : state) s.Step();
    watch.Report(state);
    Report(state, s);
}
BENCHMARK(BM_Frame_SampleScene)->Unit(benchmark::kMillisecond);

void BM_Frame_Scene(benchmark::State& state) {
    FrameScene s("Scene");
    if (state.range(0) != 0)
        if (auto* input = s.engine.FindObjectOfType<MeshDeformerInput>()) input->Multitouch = true;
    // With no save file the scene shows the default slime, the Classic ripple (every type has
    // its own row in play_scene_bench.cpp).
    const Vector3 points[1] = {s.engine.Find("Classic Slime")->transform().position()};
    s.PressAt(points, 1);
    AllocationWatch watch;
    for (auto _ : state) s.Step();
    watch.Report(state);
    Report(state, s);
}
// 0: the scene as built (mouse mode: the first finger presses the deformer slime, twice);
// 1: multi-touch mode, every finger on a deformer presses it.
BENCHMARK(BM_Frame_Scene)->Arg(0)->Arg(1)->ArgName("multitouch")->Unit(benchmark::kMillisecond);

// The renderer's CPU half alone: walking the scene into sorted draws, quads and interface
// triangles (the SampleScene's slider and texts included).
void BM_DrawList_SampleScene(benchmark::State& state) {
    FrameScene s("SampleScene");
    AllocationWatch watch;
    for (auto _ : state) {
        s.list.Build(s.engine, kWidth, kHeight, s.font.get());
        benchmark::DoNotOptimize(s.list.items().data());
    }
    watch.Report(state);
    Report(state, s);
}
BENCHMARK(BM_DrawList_SampleScene)->Unit(benchmark::kMicrosecond);

// Start-up: everything the jelly slime scene makes before its first frame (the ~40k-vertex
// jelly blob, the pebble blob, two body textures, two environments, the two sounds), made
// afresh each time (the game makes them once and shares them).
void BM_MakeSampleSceneAssets(benchmark::State& state) {
    for (auto _ : state) {
        auto jelly = MakeBlobMesh(SegmentsFor(MeshDetail::High), 0.5f, 0.06f, 0.82f, 7u);
        auto pebble = MakeBlobMesh(SegmentsFor(MeshDetail::Medium), 0.5f, 0.1f, 0.78f, 23u);
        auto body0 = MakeBodyTexture(PredefinedBodyStyle(0), 256);
        auto body1 = MakeBodyTexture(PredefinedBodyStyle(1), 256);
        auto studio0 = MakeStudioCubemap(PredefinedStudioStyle(0), 128);
        auto studio1 = MakeStudioCubemap(PredefinedStudioStyle(1), 128);
        auto loop = MakeSquishLoop();
        auto release = MakeReleaseSound();
        benchmark::DoNotOptimize(jelly->vertices.data());
        benchmark::DoNotOptimize(loop->samples.data());
    }
}
BENCHMARK(BM_MakeSampleSceneAssets)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace squish::bench
