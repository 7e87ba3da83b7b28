// From a finger to the ear: a press on the jelly slime of "SampleScene" goes through the engine's
// frame (input, the slime's raycaster, the squish loop's Play) and the mixer to the first sample
// that is not silent, on the desktop build's device buffer.
//
// The device pulls a buffer of B frames at a steady beat and plays each buffer after the one it
// is playing, so a sample rendered at offset j of a buffer is heard B + j frames after the
// callback that rendered it. A Play between two callbacks is taken up by the next one: it waits
// up to B frames, B / 2 on average. So, from the moment the front end hands the press to the
// engine (it polls its events right before each frame):
//   worst = frame + B + B + j,   median = frame + B / 2 + B + j
// where `frame` is the press frame's own processor time in frames of audio, and j the first
// sample above silence in the first buffer rendered after the frame (the clip's attack). The
// wait for the front end's next poll (up to one frame, 16.7 ms at 60 Hz, after an event that
// arrives just after one) comes on top in any frame-driven engine and is not counted here.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <vector>

#include "bench/alloc_counter.h"
#include "content/build.h"
#include "frontend/desktop/sdl_audio.h"
#include "platform/audio.h"
#include "platform/render.h"

namespace squish::bench {
namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr int kRate = SdlAudio::kSampleRate;
constexpr int kBuffer = SdlAudio::kMaxBufferFrames;  // what the desktop front end asks the device for
constexpr float kSilence = 1.0f / 32768.0f;          // below one step of 16-bit output

// BM_PressToSound: one press on the jelly slime and the buffers rendered until the first sample
// above silence. Counters in frames of audio at 48 kHz and in ms: `attack` (j above),
// `frame_cpu`, `worst` and `median` (the sums above), `buffer` (B).
void BM_PressToSound(benchmark::State& state) {
    Log::SetEcho(false);
    Engine engine;
    engine.screen.width = 1280;
    engine.screen.height = 720;
    engine.SetBuildScenes(BuildScenes());
    engine.LoadSceneNow("SampleScene");
    for (int i = 0; i < 10; ++i) engine.RunFrame(kDt);
    Mixer& mixer = engine.GetSystem<Mixer>();
    const Vector3 slime = engine.Find("Slime")->transform().position();
    const Vector3 screen = Camera::main()->WorldToScreenPoint(slime);
    std::vector<float> buffer(static_cast<size_t>(kBuffer) * SdlAudio::kChannels);
    auto render = [&] { mixer.Render(buffer.data(), kBuffer, SdlAudio::kChannels, kRate); };
    // Index of the first frame above silence in `buffer`, or -1.
    auto firstSound = [&] {
        for (int f = 0; f < kBuffer; ++f)
            for (int c = 0; c < SdlAudio::kChannels; ++c)
                if (std::fabs(buffer[static_cast<size_t>(f * SdlAudio::kChannels + c)]) > kSilence) return f;
        return -1;
    };
    for (int i = 0; i < 8; ++i) render();

    double frameSeconds = 0.0;
    long attack = 0;
    long presses = 0;
    AllocationWatch watch;
    for (auto _ : state) {
        engine.input.SetMousePosition({screen.x, screen.y});
        engine.input.SetMouseButton(0, true);
        const auto start = std::chrono::steady_clock::now();
        engine.RunFrame(kDt);
        frameSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        int j = -1;
        for (int b = 0; b < 16 && j < 0; ++b) {
            render();
            if (const int f = firstSound(); f >= 0) j = b * kBuffer + f;
        }
        if (j < 0) {
            state.SkipWithError("the press made no sound within 16 buffers");
            break;
        }
        attack += j;
        ++presses;

        state.PauseTiming();  // let go and let the release sound play out before the next press
        engine.input.SetMouseButton(0, false);
        engine.RunFrame(kDt);
        for (int quiet = 0; quiet < 4;) {
            render();
            quiet = firstSound() < 0 ? quiet + 1 : 0;
        }
        engine.RunFrame(kDt);
        state.ResumeTiming();
    }
    watch.Report(state);
    if (presses == 0) return;
    const double j = static_cast<double>(attack) / static_cast<double>(presses);
    const double frame = frameSeconds / static_cast<double>(presses) * kRate;
    const double worst = frame + 2.0 * kBuffer + j;
    const double median = frame + 1.5 * kBuffer + j;
    const double perMs = kRate / 1000.0;
    state.counters["buffer"] = kBuffer;
    state.counters["attack"] = j;
    state.counters["frame_cpu"] = frame;
    state.counters["worst"] = worst;
    state.counters["median"] = median;
    state.counters["worst_ms"] = worst / perMs;
    state.counters["median_ms"] = median / perMs;
}
BENCHMARK(BM_PressToSound)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace squish::bench
