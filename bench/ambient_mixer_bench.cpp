// The ambient sound mixer's cost: the audio callback's buffer with every ambient loop playing
// beside the game's own sounds, and making the loops when the mixer's scene first opens.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/alloc_counter.h"
#include "content/ambient_sounds.h"
#include "content/sounds.h"
#include "platform/audio.h"
#include "platform/engine.h"

namespace squish {
namespace {

constexpr int kBlockFrames = 512;  // what the desktop audio callback asks for (10.7 ms at 48 kHz)

// BM_AmbientMixerRender: one 512-frame stereo buffer at 48 kHz with the eight ambient loops
// looping at mixed volumes, the jelly slime's squish loop, and a bubble pop started every tenth
// buffer (the start, a game-thread call, is timed with it: it is small). `core_pct` is the share of one core the mixing takes while it plays in real time
// (time per buffer over the buffer's 10.7 ms, in %); `allocs` must stay 0.
void BM_AmbientMixerRender(benchmark::State& state) {
    Log::SetEcho(false);
    Engine engine;
    for (int n = 0; n < kAmbientSoundCount; ++n) {
        auto& source = engine.CreateObject("Source_" + std::to_string(n)).AddComponent<AudioSource>();
        source.clip = MakeAmbientLoop(static_cast<AmbientSound>(n));
        source.loop = true;
        source.volume = 0.2f + 0.1f * static_cast<float>(n);
        source.Play();
    }
    auto& squish = engine.CreateObject("Squish").AddComponent<AudioSource>();
    squish.clip = MakeSquishLoop();
    squish.loop = true;
    squish.volume = 0.6f;
    squish.Play();
    const auto pop = MakePop(0);
    Mixer& mixer = engine.GetSystem<Mixer>();
    mixer.Sync();
    std::vector<float> buffer(kBlockFrames * 2);
    mixer.Render(buffer.data(), kBlockFrames);  // warm up
    bench::AllocationWatch watch;
    int block = 0;
    for (auto _ : state) {
        if (++block % 10 == 0) squish.PlayOneShot(pop, 0.8f);  // a few loads and stores under the lock
        mixer.Render(buffer.data(), kBlockFrames);
        benchmark::DoNotOptimize(buffer.data());
    }
    watch.Report(state);
    constexpr double kBlockSeconds = static_cast<double>(kBlockFrames) / 48000.0;
    state.counters["core_pct"] = benchmark::Counter(
        kBlockSeconds * 0.01, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_AmbientMixerRender)->Unit(benchmark::kMicrosecond);

// BM_MakeAmbientLoops: all eight ambient loops made afresh, what the mixer's scene adds to its
// first opening (they are made once per process and shared after that).
void BM_MakeAmbientLoops(benchmark::State& state) {
    for (auto _ : state) {
        for (int n = 0; n < kAmbientSoundCount; ++n)
            benchmark::DoNotOptimize(MakeAmbientLoop(static_cast<AmbientSound>(n)));
    }
}
BENCHMARK(BM_MakeAmbientLoops)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace squish
