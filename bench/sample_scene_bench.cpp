// One headless frame of "SampleScene" in each of its modes, with five fingers kneading, without
// rendering: the engine's frame (input, the interface's pointer events over the list and the
// strip, the play controller, the animators, the soft bodies and their mesh updates). The target
// is under 1 ms on one core with no allocation per frame once the scene runs ("allocs").
//   mode 0: the slime (fingers on the big jelly slime)
//   mode 1: the soap bubbles (the slime hidden; the fingers press the toy)
//   mode 2: the bubble wrap
//   mode 3: the slime in the windowed layout
#include <benchmark/benchmark.h>

#include <cmath>

#include "bench/alloc_counter.h"
#include "content/build.h"
#include "platform/engine.h"
#include "platform/render.h"
#include "shell/slime_game_controller.h"

namespace squish::bench {
namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr int kFingers = 5;

void BM_SampleSceneFrame(benchmark::State& state) {
    Log::SetEcho(false);
    Engine engine;
    engine.screen.width = 1280;
    engine.screen.height = 720;
    engine.SetBuildScenes(BuildScenes());
    engine.LoadSceneNow("SampleScene");
    for (int i = 0; i < 10; ++i) engine.RunFrame(kDt);
    SlimeGameController* controller = engine.FindObjectOfType<SlimeGameController>();
    if (!controller) {
        state.SkipWithError("no play controller in SampleScene");
        return;
    }
    // Where the fingers go: spread over the big slime (in the toy modes the same places press
    // whatever the toy puts there).
    const Camera* camera = Camera::main();
    const Vector3 slime = engine.Find("Slime")->transform().position();
    Vector2 fingers[kFingers];
    for (int f = 0; f < kFingers; ++f) {
        const float a = 1.3f * static_cast<float>(f);
        const Vector3 s = camera->WorldToScreenPoint(slime + Vector3{0.3f * std::cos(a), 0.25f * std::sin(a), -0.5f});
        fingers[f] = {s.x, s.y};
    }
    switch (state.range(0)) {
        case 1: controller->SetSoapBubbles(); break;
        case 2: controller->SetBubblePop(); break;
        case 3: controller->FullscreenButton(); break;
        default: break;
    }
    for (int f = 0; f < kFingers; ++f) engine.input.PushTouchDown(f, fingers[f]);
    int frame = 0;
    // Kneading in small circles, as on a phone (still fingers let the slime settle).
    const auto step = [&] {
        ++frame;
        for (int f = 0; f < kFingers; ++f) {
            const float a = static_cast<float>(frame) * 0.2f + static_cast<float>(f);
            engine.input.PushTouchMove(f, fingers[f] + Vector2{std::cos(a) * 6.0f, std::sin(a) * 6.0f});
        }
        engine.RunFrame(kDt);
    };
    for (int i = 0; i < 30; ++i) step();  // past the layout's animation and the first presses
    AllocationWatch watch;
    for (auto _ : state) step();
    watch.Report(state);
}
BENCHMARK(BM_SampleSceneFrame)->DenseRange(0, 3)->ArgName("mode")->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace squish::bench
