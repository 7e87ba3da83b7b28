// What an ad costs a frame: three headless frames of the build's "Scene" (the engine's frame and
// the renderer's CPU half, as in frame_bench.cpp), once with nothing from the ad networks and
// once with a rewarded video that finishes loading in the first frame, opens in the second and
// is closed in the third, every event handed to the first network's own thread and posted back
// to the main thread as the game's handlers do. The ratio of the two rows is the ad's cost.
// The main thread hands a frame's events over at its end and only settles at the start of the
// next, so on a phone (the network thread on another core) the frame never waits for it. Run
// pinned to one core, the wall time also holds the network thread's work and the two context
// switches of each hand-over; the CPU column is the main thread's own time. Both are worth
// reading: `taskset -c 12` for the one-core figure, `taskset -c 12,13` for the phone's.
#include <benchmark/benchmark.h>

#include <cmath>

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
    std::unique_ptr<BannerView> banner;
    int heard = 0;         // events the posted calls received (main thread)
    bool asBuilt = false;  // the manager gone, the banner up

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
        // The scene's manager asks for the next video as each one closes, a frame after the one
        // the bench's own load would be due in: the bench drives the video's life alone. The
        // manager's banner goes with it, so the bench puts a banner of its own back.
        if (GameObject* manager = engine.Find("Ad Manager")) engine.Destroy(*manager);
        banner = ads.firstNetwork().CreateBanner("bench", AdSize::SmartBanner, AdPosition::Bottom);
        banner->LoadAd(AdRequest::Builder().Build());
        video = &ads.firstNetwork().RewardBasedVideo();
        auto hear = [this](RewardBasedVideoAd&, const auto&) { engine.Post([this] { ++heard; }); };
        video->onAdLoaded.Subscribe(hear);
        video->onAdOpening.Subscribe(hear);
        video->onAdStarted.Subscribe(hear);
        video->onAdClosed.Subscribe(hear);
        for (int i = 0; i < 10; ++i) engine.RunFrame(kDt);
        asBuilt = !engine.Find("Ad Manager") && ads.overlay().bannerShown();
        // A finger kneads the slime, as a player's does between ads: a slime at rest costs next to
        // nothing, and an ad's cost is the share of a frame that is played.
        engine.input.PushTouchDown(0, kFinger);
        for (int i = 0; i < 10; ++i) Frame();
    }
    // One frame with the finger moved on a small circle (the video's overlay takes it while shown).
    void Frame() {
        ++frames;
        const float a = static_cast<float>(frames) * 0.2f;
        engine.input.PushTouchMove(0, kFinger + Vector2{std::cos(a) * 6.0f, std::sin(a) * 6.0f});
        engine.RunFrame(kDt);
    }
    static constexpr Vector2 kFinger{560.0f, 340.0f};  // on the slime, left of the middle
    int frames = 0;
};

// What each row puts into the three frames.
enum class Life { None = 0, Whole = 1, LoadOnly = 2, DrawnOnly = 3 };

void BM_AdFrames(benchmark::State& state) {
    const auto life = static_cast<Life>(state.range(0));
    const bool load = life == Life::Whole || life == Life::LoadOnly;
    const bool show = life == Life::Whole;
    const bool draw = life == Life::DrawnOnly;
    AdScene s;
    if (!s.asBuilt) {
        state.SkipWithError("the scene's ad manager is still there, or the banner is not up");
        return;
    }
    AdOverlay& overlay = s.engine.GetSystem<AdNetworks>().overlay();
    if (life != Life::None) {  // the overlay's objects are made on the first show, not in the timed loop
        s.video->LoadAd(AdRequest::Builder().Build(), "unit");
        for (int i = 0; i < 3; ++i) s.engine.RunFrame(kDt);
        s.video->Show();
        s.engine.RunFrame(kDt);
        overlay.closeButton()->Press();
        s.engine.RunFrame(kDt);
        s.engine.RunFrame(kDt);  // the closed event's handler runs the frame after
    }
    int heardBefore = s.heard;
    AllocationWatch watch;
    for (auto _ : state) {
        if (load) s.video->LoadAd(AdRequest::Builder().Build(), "unit");
        s.Frame();  // loaded
        if (show) s.video->Show();
        if (draw) overlay.ShowVideo(false, nullptr);
        s.Frame();  // opening, started; the video is on the screen
        if (show || draw) overlay.closeButton()->Press();
        s.Frame();  // closed
    }
    watch.Report(state);
    s.engine.RunFrame(kDt);  // the last iteration's closed event is handled here
    const int heard = s.heard - heardBefore;
    state.counters["events"] = benchmark::Counter(static_cast<double>(heard) / static_cast<double>(state.iterations()));
    const int expected = show ? 4 : load ? 1 : 0;
    if (heard != expected * static_cast<int>(state.iterations()))
        state.SkipWithError("the ad's events did not arrive once each, every iteration");
}
// ad:0 three frames without an ad; ad:1 the same three frames with an ad's whole life in them;
// ad:2 with only its load (one hand-over to the network's thread and back); ad:3 with only the
// video's overlay drawn in the middle frame (no network). The overlay is made before the timed
// loop of rows 1 to 3, as it is after the first ad of a session.
BENCHMARK(BM_AdFrames)->DenseRange(0, 3)->ArgName("ad")->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace squish::bench
