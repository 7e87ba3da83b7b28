// What an ad costs a frame: three headless frames of the build's "Scene" (the engine's frame and
// the renderer's CPU half, as in frame_bench.cpp), once with nothing from the ad networks and
// once with a rewarded video that finishes loading in the first frame, opens in the second and
// is closed in the third, every event handed to the first network's own thread and posted back
// to the main thread as the game's handlers do. The ratio of the two rows is the ad's cost.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/alloc_counter.h"
#include "content/build.h"
#include "content/font.h"
#include "frontend/gl/draw_list.h"
#include "frontend/gl/font_atlas.h"
#include "platform/ads.h"
#include "platform/render.h"

namespace squish::bench {
namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr int kWidth = 1280;
constexpr int kHeight = 720;

struct AdScene {
    Engine engine;
    DrawList list;
    std::unique_ptr<FontAtlas> font;
    RewardBasedVideoAd* video = nullptr;
    int heard = 0;  // events the posted calls received (main thread)

    AdScene() {
        Log::SetEcho(false);
        if (const auto path = FindFontPath()) font = FontAtlas::Load(*path);
        engine.screen.width = kWidth;
        engine.screen.height = kHeight;
        engine.SetBuildScenes(BuildScenes());
        engine.LoadSceneNow("Scene");
        engine.render = [this] { list.Build(engine, kWidth, kHeight, font.get()); };
        AdNetworks& ads = engine.GetSystem<AdNetworks>();
        ads.settings.loadDelay = 0.0f;  // due at the next frame
        video = &ads.firstNetwork().RewardBasedVideo();
        auto hear = [this](RewardBasedVideoAd&, const auto&) { engine.Post([this] { ++heard; }); };
        video->onAdLoaded.Subscribe(hear);
        video->onAdOpening.Subscribe(hear);
        video->onAdStarted.Subscribe(hear);
        video->onAdClosed.Subscribe(hear);
        for (int i = 0; i < 10; ++i) engine.RunFrame(kDt);
    }
};

void BM_AdFrames(benchmark::State& state) {
    const bool withAd = state.range(0) != 0;
    AdScene s;
    AdOverlay& overlay = s.engine.GetSystem<AdNetworks>().overlay();
    if (withAd) {  // the overlay's objects are made on the first show, not in the timed loop
        s.video->LoadAd(AdRequest::Builder().Build(), "unit");
        for (int i = 0; i < 3; ++i) s.engine.RunFrame(kDt);
        s.video->Show();
        s.engine.RunFrame(kDt);
        overlay.closeButton()->Press();
        s.engine.RunFrame(kDt);
    }
    int heardBefore = s.heard;
    AllocationWatch watch;
    for (auto _ : state) {
        if (withAd) s.video->LoadAd(AdRequest::Builder().Build(), "unit");
        s.engine.RunFrame(kDt);  // loaded
        if (withAd) s.video->Show();
        s.engine.RunFrame(kDt);  // opening, started; the video is on the screen
        if (withAd) overlay.closeButton()->Press();
        s.engine.RunFrame(kDt);  // closed
    }
    watch.Report(state);
    state.counters["events"] =
        benchmark::Counter(static_cast<double>(s.heard - heardBefore) / static_cast<double>(state.iterations()));
    if (withAd && s.heard - heardBefore != 4 * static_cast<int>(state.iterations()))
        state.SkipWithError("the ad did not load, open and close every iteration");
}
// ad:0 three frames without an ad, ad:1 the same three frames with an ad's whole life in them.
BENCHMARK(BM_AdFrames)->Arg(0)->Arg(1)->ArgName("ad")->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace squish::bench
