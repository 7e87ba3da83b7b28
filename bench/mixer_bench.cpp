// The sound device's share of a frame: the mixer summing many playing sources into one buffer of
// the size the desktop audio callback asks for.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/alloc_counter.h"
#include "content/sounds.h"
#include "platform/audio.h"
#include "platform/engine.h"

namespace squish {
namespace {

// BM_MixerRender/<sources>: one 512-frame stereo buffer at 48 kHz (10.7 ms of sound) with that
// many looping sources.
void BM_MixerRender(benchmark::State& state) {
    Log::SetEcho(false);
    Engine engine;
    auto loop = MakeSquishLoop();
    const int sources = static_cast<int>(state.range(0));
    for (int i = 0; i < sources; ++i) {
        GameObject& o = engine.CreateObject("Source" + std::to_string(i));
        auto& s = o.AddComponent<AudioSource>();
        s.clip = loop;
        s.loop = true;
        s.volume = 0.5f;
        s.Play();
    }
    Mixer& mixer = engine.GetSystem<Mixer>();
    mixer.Sync();
    std::vector<float> buffer(512 * 2);
    mixer.Render(buffer.data(), 512);  // warm up
    bench::AllocationWatch watch;
    for (auto _ : state) {
        mixer.Render(buffer.data(), 512);
        benchmark::DoNotOptimize(buffer.data());
    }
    watch.Report(state);
}
BENCHMARK(BM_MixerRender)->Arg(1)->Arg(8)->Arg(32)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace squish
