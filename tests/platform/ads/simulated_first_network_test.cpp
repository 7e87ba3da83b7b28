/*
 * Drives the first ad network's interstitial, banner and rewarded video through its client and
 * checks which events reach the game, in what order and in which frame. A typical test subscribes,
 * loads, steps past the load delay, shows the ad and presses elements of the overlay. An event is
 * handled one frame after it was raised, so waits for handlers carry an extra frame, while reading
 * IsLoaded needs none. Later tests replay whole sessions from a seed and cover handlers that are
 * removed, outlive their component or change during delivery.
 */
#include "platform/ads/simulated_first_network.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/rect_transform.h"
#include "tests/platform/ads/ads_test_fixture.h"

namespace squish {
namespace {

using Names = std::vector<std::string>;
using test::AdsTest;

// ---------------------------------------------------------------------------------------------
// Loads in each mode
// ---------------------------------------------------------------------------------------------

struct FillCase {
    const char* name;
    AdFill fill;
    // Expected of IsLoaded for the interstitial and the video, and of the banner being on the
    // screen.
    bool loaded;
    const char* suffix;  // what each ad's one event reads after its name
};

// GoogleTest finds this through the namespace of FillCase and prints the name with a failure;
// without it the report would show the struct's raw bytes.
void PrintTo(const FillCase& c, std::ostream* os) { *os << c.name; }

// WithParamInterface adds GetParam without bringing a second testing::Test base, so AdsTest can
// stay the fixture.
class FirstNetworkLoads : public AdsTest, public ::testing::WithParamInterface<FillCase> {};

TEST_P(FirstNetworkLoads, EachAdHearsItsResultAfterTheDelayOnTheNetworkThread) {
    const FillCase& c = GetParam();
    ads().settings.fill = c.fill;
    FirstNetworkClient& network = ads().firstNetwork();
    network.Initialize("app-id");
    std::unique_ptr<InterstitialAd> interstitial = network.CreateInterstitial("interstitial-unit");
    std::unique_ptr<BannerView> banner = network.CreateBanner("banner-unit", AdSize::SmartBanner, AdPosition::Bottom);
    RewardBasedVideoAd& video = network.RewardBasedVideo();
    ListenAll(*interstitial, "interstitial");
    Listen(banner->onAdLoaded, "banner.loaded");
    Listen(banner->onAdFailedToLoad, "banner.failed");
    ListenAll(video, "video");

    // The three loads start between the same two frames, so their delays end together; the
    // expected events below keep this order of requests.
    interstitial->LoadAd(AdRequest::Builder().Build());
    banner->LoadAd(AdRequest::Builder().Build());
    video.LoadAd(AdRequest::Builder().Build(), "video-unit");
    // Three frames make 0.375 s, short of the delay; the fourth reaches 0.5 s exactly.
    Frames(FramesFor(0.5f) - 1);
    EXPECT_TRUE(handled.empty());
    EXPECT_FALSE(interstitial->IsLoaded());
    EXPECT_FALSE(video.IsLoaded());
    Frames(1);
    EXPECT_EQ(interstitial->IsLoaded(), c.loaded);
    EXPECT_EQ(video.IsLoaded(), c.loaded);
    EXPECT_TRUE(handled.empty()) << "raised after the frame, on the network thread";
    Frames(1);
    std::string s = c.suffix;
    // In the Empty case the second entry reads "banner.failed:No fill": the listener's name, then
    // the colon and message from Describe. The extra parentheses keep the macro from splitting the
    // braced list at its commas.
    EXPECT_EQ(Handled(), (Names{"interstitial" + s, "banner" + s, "video" + s}));
    for (const test::Heard& h : handled)
        EXPECT_EQ(h.frame, FramesFor(0.5f) + 1) << "handled at the start of the frame after the one it was raised in";
    EXPECT_EQ(overlay().bannerShown(), c.loaded) << "a loaded banner shows itself";
    // Compares raised and handled events pair by pair, so it may only be called once the posted
    // calls have run.
    ExpectThreads();
    Frames(8);
    EXPECT_EQ(handled.size(), 3u) << "one result per load";
}

// The lambda makes the case's name part of the test's name, so these names must be unique and hold
// only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Modes, FirstNetworkLoads,
                         ::testing::Values(FillCase{"Fill", AdFill::Fill, true, ".loaded"},
                                           FillCase{"Empty", AdFill::Empty, false, ".failed:No fill"},
                                           FillCase{"Fail", AdFill::Fail, false,
                                                    ".failed:Internal error: the simulated network was told to fail"}),
                         [](const ::testing::TestParamInfo<FillCase>& i) { return std::string(i.param.name); });

// 2 s are 16 frames: after 15 the ad is still loading, after the 16th it is ready.
TEST_F(AdsTest, LoadDelayIsASetting) {
    ads().settings.loadDelay = 2.0f;
    std::unique_ptr<InterstitialAd> ad = ads().firstNetwork().CreateInterstitial("unit");
    ad->LoadAd({});
    Frames(FramesFor(2.0f) - 1);
    EXPECT_FALSE(ad->IsLoaded());
    Frames(1);
    EXPECT_TRUE(ad->IsLoaded());
}

// Hide is remembered while the load is pending, and Show then puts the loaded banner up at once,
// without a frame in between. Both ways to give up a banner are covered: deleting the view takes
// it off the overlay, and Destroy before the load lands silences the event.
TEST_F(AdsTest, BannerShowsWhenLoadedUnlessHiddenAndGoesWithItsView) {
    FirstNetworkClient& network = ads().firstNetwork();
    std::unique_ptr<BannerView> banner = network.CreateBanner("unit", AdSize::SmartBanner, AdPosition::Bottom);
    banner->Hide();
    banner->LoadAd({});
    Frames(FramesFor(0.5f));
    EXPECT_FALSE(overlay().bannerShown()) << "hidden before the load: stays hidden";
    banner->Show();
    EXPECT_TRUE(overlay().bannerShown());
    banner->Hide();
    EXPECT_FALSE(overlay().bannerShown());
    banner->Show();
    banner.reset();  // a manager releasing its banner when it is destroyed
    EXPECT_FALSE(overlay().bannerShown());

    std::unique_ptr<BannerView> other = network.CreateBanner("unit", AdSize::SmartBanner, AdPosition::Bottom);
    Listen(other->onAdLoaded, "loaded");
    other->LoadAd({});
    other->Destroy();
    Frames(FramesFor(1.0f));
    EXPECT_TRUE(handled.empty()) << "a destroyed banner hears nothing more";
    EXPECT_FALSE(overlay().bannerShown());
}

// ---------------------------------------------------------------------------------------------
// The interstitial on the screen
// ---------------------------------------------------------------------------------------------

class InterstitialTest : public AdsTest {
protected:
    // Leaves each test a loaded ad and empty records. Without the fifth frame the posted loaded
    // event would run after Forget and appear first in the tests' lists.
    void SetUp() override {
        ad = ads().firstNetwork().CreateInterstitial("unit");
        ListenAll(*ad, "i");
        ad->LoadAd({});
        Frames(FramesFor(0.5f) + 1);  // and the loaded event handled
        ASSERT_TRUE(ad->IsLoaded());
        Forget();
    }
    std::unique_ptr<InterstitialAd> ad;
};

// For a delay of N frames the steps are 2 + (N - 3) = N - 1, where the button must still be
// inactive, and then one more. The button already exists before that, so its pointer can be taken
// early.
TEST_F(InterstitialTest, ShowOpensAndTheCloseButtonAppearsAfterThreeSeconds) {
    ad->Show();
    Frames(2);
    EXPECT_EQ(Handled(), Names{"i.opening"});
    ASSERT_TRUE(overlay().fullScreenShown());
    Button* close = overlay().closeButton();
    ASSERT_NE(close, nullptr);
    Frames(FramesFor(AdOverlay::kInterstitialCloseDelay) - 3);
    EXPECT_FALSE(close->gameObject().activeInHierarchy());
    Frames(1);
    ASSERT_TRUE(close->gameObject().activeInHierarchy());
    ClickOn(*close);
    // The click lands in the second frame of ClickOn; this third one handles the closed event it
    // raised.
    Frames(1);
    EXPECT_EQ(Handled(), (Names{"i.opening", "i.closed"}));
    EXPECT_FALSE(overlay().fullScreenShown());
    EXPECT_FALSE(ad->IsLoaded()) << "a shown interstitial is used up";
    ExpectThreads();
}

TEST_F(InterstitialTest, PressingTheHouseAdLeavesTheApplicationWithoutOpeningALink) {
    ad->Show();
    Frames(1);
    ClickOn(*overlay().picture());
    Frames(1);
    EXPECT_EQ(Handled(), (Names{"i.opening", "i.leaving"}));
    EXPECT_TRUE(engine->openedUrls().empty());
    EXPECT_TRUE(overlay().fullScreenShown()) << "the ad stays until it is closed";
}

TEST_F(InterstitialTest, DeletedAdRaisesNothingMoreAndLeavesTheScreen) {
    ad->Show();
    ad.reset();  // before the opening event was handed over
    // These 32 frames are far more than the two in which a living ad's opening event is handled,
    // so a late event would be caught.
    Frames(FramesFor(4.0f));
    EXPECT_TRUE(handled.empty());
    EXPECT_FALSE(overlay().fullScreenShown());
}

// The fixture's own ad is loaded at this point, so the test also shows that readiness belongs to
// the single ad and not to the network.
TEST_F(InterstitialTest, ShowWithoutALoadedAdDoesNothing) {
    std::unique_ptr<InterstitialAd> other = ads().firstNetwork().CreateInterstitial("unit");
    ListenAll(*other, "other");
    other->Show();
    Frames(2);
    EXPECT_TRUE(handled.empty());
    EXPECT_FALSE(overlay().fullScreenShown());
}

// ---------------------------------------------------------------------------------------------
// The rewarded video
// ---------------------------------------------------------------------------------------------

struct VideoCase {
    const char* name;
    // Share of shows the simulated player skips: 0 watches each one to the end, 1 skips each one.
    float skipShare;
    float pressCloseAt;  // s after the show; < 0: never
    Names events;
    float closedAt;  // s after the show the closed event comes
};

void PrintTo(const VideoCase& c, std::ostream* os) { *os << c.name; }

class RewardedVideo : public AdsTest, public ::testing::WithParamInterface<VideoCase> {};

// The same body runs three endings: the video plays out, the close button is pressed, or the
// simulated player skips. Only the first expects a reward, which must come before the closed
// event. Comparing the last event's frame with the show's also pins when the ending happened.
TEST_P(RewardedVideo, PaysOnlyWhenWatchedToTheEnd) {
    const VideoCase& c = GetParam();
    ads().settings.skipShare = c.skipShare;
    RewardBasedVideoAd& video = ads().firstNetwork().RewardBasedVideo();
    ListenAll(video, "v");
    video.LoadAd({}, "unit");
    Frames(FramesFor(0.5f) + 1);
    Forget();
    int shownAt = engine->frameCount();
    video.Show();
    Frames(2);
    EXPECT_EQ(Handled(), (Names{"v.opening", "v.started"}));
    if (c.pressCloseAt >= 0.0f) {
        // Two frames are already spent. For 2.0 s this steps 14 more, up to frame 16; the press
        // takes the 17th and the release the 18th, and 18 / 8 = 2.25 s is the case's closedAt.
        Frames(FramesFor(c.pressCloseAt) - 2);
        ClickOn(*overlay().closeButton());
    }
    // Outlasts the video's whole length even after an early close, so a reward arriving late would
    // be noticed.
    Frames(FramesFor(AdOverlay::kVideoLength) + 4);
    EXPECT_EQ(Handled(), c.events);
    ASSERT_FALSE(handled.empty());
    EXPECT_EQ(handled.back().frame - shownAt, FramesFor(c.closedAt) + 1) << "handled the frame after it was raised";
    EXPECT_FALSE(overlay().fullScreenShown());
    EXPECT_FALSE(video.IsLoaded());
    ExpectThreads();
}

INSTANTIATE_TEST_SUITE_P(
    Endings, RewardedVideo,
    ::testing::Values(
        VideoCase{"WatchedToTheEnd", 0.0f, -1.0f, {"v.opening", "v.started", "v.rewarded:coinsx1", "v.closed"}, 5.0f},
        // The press lands a frame after the given time, the click another frame later.
        VideoCase{"ClosedEarlyForfeitsTheReward", 0.0f, 2.0f, {"v.opening", "v.started", "v.closed"}, 2.25f},
        VideoCase{"SkippedByTheSimulatedPlayer",
                  1.0f,
                  -1.0f,
                  {"v.opening", "v.started", "v.closed"},
                  AdOverlay::kPlayerSkipsAfter}),
    [](const ::testing::TestParamInfo<VideoCase>& i) { return std::string(i.param.name); });

// 20 frames play 2.5 s, half of the video, hence 0.5. The loading frames come before Show and do
// not count.
TEST_F(AdsTest, VideoProgressBarFollowsThePlayedShare) {
    RewardBasedVideoAd& video = ads().firstNetwork().RewardBasedVideo();
    video.LoadAd({}, "unit");
    Frames(FramesFor(0.5f));
    video.Show();
    Frames(FramesFor(2.5f));
    ASSERT_NE(overlay().progressBar(), nullptr);
    EXPECT_FLOAT_EQ(overlay().progressBar()->fillAmount, 0.5f);
    EXPECT_EQ(overlay().progressBar()->type, ImageType::Filled);
}

// A session of shows with a skip share: the same seed gives the same frames and events.
std::vector<std::string> RunVideoSession(std::uint64_t seed) {
    // Declared before the engine and so destroyed after it: the engine's folder must last as long
    // as the engine.
    test::TempDir folder;
    Engine engine(folder.path());
    engine.random.Seed(seed);
    AdNetworks& ads = engine.GetSystem<AdNetworks>();
    ads.settings.skipShare = 0.5f;
    RewardBasedVideoAd& video = ads.firstNetwork().RewardBasedVideo();
    std::vector<std::string> heard;  // main thread only
    // Builds handlers for events with different arguments: the generic second parameter takes both
    // AdEventArgs and Reward. The outer call runs on the network thread and only posts; the list
    // is filled in the posted call, so it needs no lock.
    auto note = [&](const char* what) {
        return [&heard, &engine, what](RewardBasedVideoAd&, const auto&) {
            engine.Post([&heard, &engine, what] { heard.push_back(std::to_string(engine.frameCount()) + " " + what); });
        };
    };
    video.onAdLoaded.Subscribe(note("loaded"));
    video.onAdRewarded.Subscribe(note("rewarded"));
    video.onAdClosed.Subscribe(note("closed"));
    // A show uses up its ad, so each round loads again. The 44 frames after the show cover the 40
    // of a full video and the one in which the closed event is handled.
    for (int show = 0; show < 16; ++show) {
        video.LoadAd({}, "unit");
        for (int i = 0; i < 4; ++i) engine.RunFrame(0.125f);
        video.Show();
        for (int i = 0; i < 44; ++i) engine.RunFrame(0.125f);
    }
    return heard;
}

// Each entry carries its frame number, so equal lists mean equal timing as well as equal outcomes.
// The limits accept 3 to 13 rewarded shows, wide enough for chance at a share of one half, yet
// failing if none or all are skipped.
TEST(SimulatedFirstNetwork, SkipShareDrawsFromTheEnginesRandomSoRunsRepeat) {
    std::vector<std::string> once = RunVideoSession(42);
    EXPECT_EQ(once, RunVideoSession(42));
    int rewarded = 0, closed = 0;
    for (const std::string& line : once) {
        rewarded += line.ends_with("rewarded");
        closed += line.ends_with("closed");
    }
    EXPECT_EQ(closed, 16);
    EXPECT_GT(rewarded, 2) << "about half of 16 shows are watched to the end";
    EXPECT_LT(rewarded, 14) << "about half of 16 shows are skipped";
}

// ---------------------------------------------------------------------------------------------
// The hand-over to the game
// ---------------------------------------------------------------------------------------------

// Hears the rewarded video's load the way the game's ad code does: posts, and checks its Ref.
class Listener : public Component {
public:
    explicit Listener(int& calls) : calls_(calls) {}
    // The handler only passes self on; the posted call tests it on the main thread. The local
    // references keep the component's own address out of the captures: using calls_ inside the
    // lambda would capture this and read it after the component is gone.
    void Awake() override {
        Ref<Listener> self(this);
        Engine& e = engine();
        int& calls = calls_;
        id_ = e.GetSystem<AdNetworks>().firstNetwork().RewardBasedVideo().onAdLoaded.Subscribe(
            [self, &e, &calls](RewardBasedVideoAd&, const AdEventArgs&) {
                e.Post([self, &calls] {
                    if (self) ++calls;
                });
            });
    }

private:
    int& calls_;
    int id_ = 0;
};

// One component is destroyed while the load is pending. Its handler is still subscribed and posts
// as before, but the Ref is false when the posted call runs, so the count is 1 and not 2.
TEST_F(AdsTest, PostedCallOfADestroyedComponentIsHarmless) {
    int calls = 0;
    Listener* kept = nullptr;
    Listener* gone = nullptr;
    Build([&](Engine& e) {
        kept = &e.CreateObject("kept").AddComponent<Listener>(calls);
        gone = &e.CreateObject("gone").AddComponent<Listener>(calls);
    });
    ads().firstNetwork().RewardBasedVideo().LoadAd({}, "unit");
    engine->Destroy(gone->gameObject());
    Frames(FramesFor(0.5f) + 1);
    EXPECT_EQ(calls, 1) << "only the living listener counts";
}

TEST_F(AdsTest, UnsubscribedHandlerIsNotCalled) {
    RewardBasedVideoAd& video = ads().firstNetwork().RewardBasedVideo();
    int id = Listen(video.onAdLoaded, "first");
    Listen(video.onAdLoaded, "second");
    video.onAdLoaded.Unsubscribe(id);
    video.LoadAd({}, "unit");
    Frames(FramesFor(0.5f) + 1);
    EXPECT_EQ(Handled(), Names{"second"});
}

TEST_F(AdsTest, SubscribersOnAnotherThreadDuringDeliveryAreSafe) {
    // Another thread subscribes and unsubscribes while the network thread raises: the sanitizer
    // build (tsan preset) checks the event's locking here.
    RewardBasedVideoAd& video = ads().firstNetwork().RewardBasedVideo();
    Listen(video.onAdLoaded, "loaded");
    std::atomic<bool> stop = false;
    // Each pass removes the handler it added, so after the join only the one from Listen is left.
    std::thread churn([&] {
        while (!stop) {
            int id = video.onAdLoaded.Subscribe([](RewardBasedVideoAd&, const AdEventArgs&) {});
            video.onAdLoaded.Unsubscribe(id);
        }
    });
    for (int i = 0; i < 20; ++i) {
        video.LoadAd({}, "unit");
        Frames(FramesFor(0.5f));
        video.Show();
        Frames(FramesFor(AdOverlay::kVideoLength) + 1);
    }
    // Must come before join, which would otherwise wait forever.
    stop = true;
    churn.join();
    Names names = Handled();
    EXPECT_EQ(std::count(names.begin(), names.end(), "loaded"), 20);
    EXPECT_EQ(video.onAdLoaded.handlerCount(), 1);
}

}  // namespace
}  // namespace squish
