// The ad manager on the engine's own simulated networks: the first network raises its events on
// its own thread, the overlay shows the ads, and the files the analytics logger keeps.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "ads/ad_manager.h"
#include "ads/sound_unlock_receiver.h"
#include "platform/ads.h"
#include "platform/analytics.h"
#include "tests/support/harness.h"

namespace squish {
namespace {

// Stands in for the mixer and notes each unlock. Both vectors grow in the same call, so equal
// indexes describe the same unlock.
struct MixerProbe : SoundUnlockReceiver {
    std::vector<int> unlocked;
    std::vector<std::thread::id> threads;
    void UnlockSound(int childPosition) override {
        unlocked.push_back(childPosition);
        threads.push_back(std::this_thread::get_id());
    }
};

// "Menu" and "Other" carry an ad manager in test mode (an interstitial on every step) and a mixer
// stand-in; "Plain" carries nothing.
class SimulatedAds : public test::EngineTest {
protected:
    void SetUp() override {
        auto scene = [](Engine& e) {
            AdManager& manager = e.CreateObject("Ad Manager").AddComponent<AdManager>();
            manager.testMode = true;
            manager.interstitialFrequency = 1;
            manager.appId = "ca-app-pub-1111111111111111~2222222222";
            manager.configuredAndroidGameID = "4218763";
            e.CreateObject("Ambient Sounds").AddComponent<MixerProbe>();
        };
        engine->SetBuildScenes({{"Menu", scene}, {"Other", scene}, {"Plain", [](Engine& e) { e.CreateObject("x"); }}});
        networks = &engine->GetSystem<AdNetworks>();
        networks->settings.fill = AdFill::Fill;
        // Half a second is about 30 steps at the 60 a second that StepUntil counts with, so tests
        // must wait before they expect a loaded ad.
        networks->settings.loadDelay = 0.5f;
    }
    // Returns the manager found after one step. The result is dereferenced unchecked, so the scene
    // must carry a manager: "Plain" would not do. Take a new reference after each load, because
    // the old manager goes with its scene.
    AdManager& Open(const char* scene) {
        engine->LoadSceneNow(scene);
        Step();
        return *engine->FindObjectOfType<AdManager>();
    }
    // Steps until `done` holds, at most `seconds`; false when it never did.
    template <class F>
    bool StepUntil(F done, float seconds = 10.0f) {
        // The limit is counted in frames: 10 seconds allow 600 steps, 2 seconds allow 120. The
        // condition is asked before each step, so one that already holds costs no step.
        for (int frame = 0; frame < static_cast<int>(seconds * 60.0f); ++frame) {
            if (done()) return true;
            Step();
        }
        // Asks once more, so that a condition met by the very last step still counts.
        return done();
    }
    // How many analytics lines name `event`.
    [[nodiscard]] int Logged(const std::string& event) const {
        // The quotes make the whole name match, not just a part of a longer one. A line adds at
        // most 1, however often it names the event.
        int n = 0;
        for (const std::string& line : engine->GetSystem<Analytics>().fileLogger()->lines())
            n += line.find("\"" + event + "\"") != std::string::npos;
        return n;
    }

    AdNetworks* networks = nullptr;
};

TEST_F(SimulatedAds, RewardedEventsRaisedOnTheNetworkThreadRunOnTheMainThreadOnceForTheCurrentManager) {
    // Three loads start three managers in turn on the same video object. A handler left behind by
    // either earlier one would show up below as an extra unlock.
    Open("Menu");
    Open("Other");
    AdManager& manager = Open("Menu");
    RewardBasedVideoAd& video = networks->firstNetwork().RewardBasedVideo();
    // Atomic because the network's thread writes it while the test's thread reads it.
    std::atomic<std::thread::id> raisedOn{};
    // Subscribed directly to the video, so it runs on the raising thread, unlike the mixer's
    // unlock, which must arrive on the main thread.
    video.onAdRewarded.Subscribe([&](RewardBasedVideoAd&, const Reward&) { raisedOn = std::this_thread::get_id(); });
    ASSERT_TRUE(StepUntil([&] { return video.IsLoaded(); }));

    manager.ShowRewardedVideo(3, AdManager::RewardType::Sound);
    EXPECT_TRUE(networks->overlay().fullScreenShown()) << "the video plays";
    MixerProbe* mixer = engine->FindObjectOfType<MixerProbe>();
    ASSERT_TRUE(StepUntil([&] { return !mixer->unlocked.empty(); }));
    // Thirty more steps leave time for a late second unlock to arrive before the count is checked.
    Step(30);
    EXPECT_EQ(mixer->unlocked, std::vector<int>{3}) << "once, though three managers started";
    EXPECT_EQ(mixer->threads, std::vector<std::thread::id>{std::this_thread::get_id()});
    EXPECT_NE(raisedOn.load(), std::this_thread::get_id());
    EXPECT_EQ(raisedOn.load(), networks->simulatedFirst()->networkThreadId());
    EXPECT_EQ(Logged("ShowReward_GG"), 1);
    EXPECT_EQ(Logged("ShowRewardSuccess_GG"), 1);
    EXPECT_TRUE(StepUntil([&] { return video.IsLoaded(); })) << "the close asked for the next video";
}

TEST_F(SimulatedAds, AnInterstitialStepShowsTheLoadedInterstitialAndItsCloseLoadsTheNext) {
    AdManager& manager = Open("Menu");
    ASSERT_TRUE(StepUntil([&] { return manager.interstitial->IsLoaded(); }));
    manager.IncreaseCounter();
    ASSERT_TRUE(networks->overlay().fullScreenShown());
    // The close button is not taken to be usable as soon as the ad appears; the test waits until
    // it is active before pressing it.
    ASSERT_TRUE(StepUntil([&] { return networks->overlay().closeButton()->gameObject().activeInHierarchy(); }));
    networks->overlay().closeButton()->Press();
    Step();
    EXPECT_FALSE(networks->overlay().fullScreenShown());
    EXPECT_TRUE(StepUntil([&] { return manager.interstitial->IsLoaded(); }, 2.0f)) << "loaded again after the close";
}

TEST_F(SimulatedAds, WithNothingToShowTheSecondNetworkFailsTheVideoAndTheManagerSaysSo) {
    // Set before the scene opens, so that the loads the manager asks for at its start already find
    // nothing.
    networks->settings.fill = AdFill::Empty;
    AdManager& manager = Open("Menu");
    // Sixty steps are about one second, twice the load delay, so the first network has had its
    // chance to answer.
    Step(60);
    manager.ShowRewardedVideo(2, AdManager::RewardType::Sound);
    ASSERT_TRUE(StepUntil([] { return Log::Contains("The ad failed to be shown."); }, 2.0f));
    EXPECT_EQ(Log::Errors(), std::vector<std::string>{"<color=red>The ad failed to be shown.</color>"});
    EXPECT_TRUE(engine->FindObjectOfType<MixerProbe>()->unlocked.empty());
    EXPECT_EQ(Logged("ShowReward_Vantor"), 1);
}

TEST_F(SimulatedAds, TheBannerGoesWithItsManager) {
    Open("Menu");
    ASSERT_TRUE(StepUntil([&] { return networks->overlay().bannerShown(); }));
    engine->LoadSceneNow("Plain");
    // Waits past the load delay, so a banner that was still loading when its manager went would
    // have appeared by now.
    Step(60);
    EXPECT_FALSE(networks->overlay().bannerShown());
    Open("Menu");
    EXPECT_TRUE(StepUntil([&] { return networks->overlay().bannerShown(); }));
}

}  // namespace
}  // namespace squish
