// One frame of the play scene "Scene" for each slime type, with five fingers kneading the slime
// the loader switched on: the engine's frame (input, the slime's deformer or ripple, normals and
// tangents), no rendering. The loader's choice comes from SlimeMaking::slimeOverride, so no save
// file is read. Target: under 1 ms a frame on one core, no allocation in the timed loop.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "bench/alloc_counter.h"
#include "content/build.h"
#include "content/slime_skins.h"
#include "platform/render.h"
#include "simulation/mesh_deformer_input.h"
#include "slimes/slime_making.h"

namespace squish::bench {
namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr int kFingers = 5;

struct PlayScene {
    Engine engine;
    Vector2 fingers[kFingers];
    int frame = 0;

    PlayScene(SlimeType type, bool multitouch) {
        Log::SetEcho(false);
        UserSlimeData slime;
        slime.slimeType = type;
        slime.slimeTexture = FirstPredefinedSkinOf(type);
        slime.userCreated = false;
        SlimeMaking::slimeOverride = slime;
        engine.screen.width = 1280;
        engine.screen.height = 720;
        engine.SetBuildScenes(BuildScenes());
        engine.LoadSceneNow("Scene");
        engine.RunFrame(kDt);
        if (auto* input = engine.FindObjectOfType<MeshDeformerInput>()) input->Multitouch = multitouch;
        // Five fingers around the middle of the shown slime, pressed and held.
        const SlimeMaking* making = engine.FindObjectOfType<SlimeMaking>();
        Vector2 centre{640.0f, 360.0f};
        if (const Camera* camera = Camera::main(); camera && making) {
            for (const Ref<GameObject>* o :
                 {&making->objSlime, &making->classicSlime, &making->flareSlime, &making->glitterSlime})
                if (*o && (*o)->activeInHierarchy()) {
                    const Vector3 s = camera->WorldToScreenPoint((*o)->transform().position());
                    centre = {s.x, s.y};
                    break;
                }
        }
        for (int f = 0; f < kFingers; ++f) {
            const float a = static_cast<float>(f) * 1.2566371f;  // a fifth of a turn apart
            fingers[f] = centre + Vector2{std::cos(a) * 60.0f, std::sin(a) * 45.0f};
            engine.input.PushTouchDown(f, fingers[f]);
        }
        for (int i = 0; i < 10; ++i) Step();
    }
    ~PlayScene() { SlimeMaking::slimeOverride.reset(); }

    // The fingers knead in small circles.
    void Step() {
        ++frame;
        for (int f = 0; f < kFingers; ++f) {
            const float a = static_cast<float>(frame) * 0.2f + static_cast<float>(f);
            engine.input.PushTouchMove(f, fingers[f] + Vector2{std::cos(a) * 6.0f, std::sin(a) * 6.0f});
        }
        engine.RunFrame(kDt);
    }
};

void BM_Frame_PlayScene(benchmark::State& state) {
    const auto type = static_cast<SlimeType>(state.range(0));
    PlayScene s(type, state.range(1) != 0);
    state.SetLabel(std::string(SlimeTypeName(type)));
    AllocationWatch watch;
    for (auto _ : state) s.Step();
    watch.Report(state);
}
// Every type, in mouse mode (0: the first finger presses, as the scene is built) and in
// multi-touch mode (1: every finger on a deformer slime presses it).
BENCHMARK(BM_Frame_PlayScene)
    ->ArgsProduct({benchmark::CreateDenseRange(0, kSlimeTypeCount - 1, 1), {0, 1}})
    ->ArgNames({"type", "multitouch"})
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace squish::bench
