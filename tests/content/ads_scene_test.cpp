// The "ads" test scene: every button reaches an operation its target publishes, and a tap on the
// buttons drives the ad manager along each path (on recording networks).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/ad_dialog_handler.h"
#include "ads/ad_manager.h"
#include "ads/clicked_detactor_ads.h"
#include "content/ads_test_panel.h"
#include "content/build.h"
#include "platform/physics.h"
#include "tests/ads/fake_networks.h"
#include "tests/support/harness.h"

namespace squish {
namespace {

using Events = std::vector<std::string>;

// Drives the "ads" scene by touch and reads the effect from the ad manager and from the recording
// networks. SetUp loads the scene and steps two frames before it looks for the manager, and the
// tests then press buttons by object name through Tap. What the networks were asked to do is read
// from the records in FakeAds, and a test plays the network's part itself by marking an ad as
// loaded or finishing a video.
class AdsScene : public test::EngineTest {
protected:
    void SetUp() override {
        engine->SetBuildScenes(BuildScenes());
        engine->LoadSceneNow("ads");
        Step(2);
        manager = engine->FindObjectOfType<AdManager>();
        ASSERT_NE(manager, nullptr);
    }
    // Taps the button named `name` at its collider's centre, lifts the finger, and steps on.
    void Tap(const char* name) {
        GameObject* button = engine->Find(name);
        ASSERT_NE(button, nullptr) << name;
        const Vector3 at = button->transform().position();
        // World units become pixels at 100 per unit around the screen point (640, 360): a button
        // at (-2, 1) is touched at (440, 460). A scene camera with another size or position would
        // make the taps miss.
        TouchDown(0, 640.0f + at.x * 100.0f, 360.0f + at.y * 100.0f);
        Step();
        TouchUp(0, 0, 0);
        Step();
    }

    test::FakeAds ads{*engine};  // installed before the scene's manager starts
    AdManager* manager = nullptr;
};

TEST_F(AdsScene, EveryButtonSendsAnOperationItsTargetPublishes) {
    std::vector<ClickedDetactorAds*> buttons = engine->FindObjectsOfType<ClickedDetactorAds>(true);
    ASSERT_GE(buttons.size(), 10u);
    for (ClickedDetactorAds* button : buttons) {
        ASSERT_TRUE(button->TragetObject) << button->gameObject().name;
        // Counts over all components of the target. Zero would mean that the button's message
        // reaches nothing, two that it names more than one operation.
        int publishers = 0;
        for (const auto& component : button->TragetObject->components())
            for (const Operation& op : component->Operations()) publishers += op.name == button->SendMessageToTraget;
        EXPECT_EQ(publishers, 1) << button->gameObject().name << " -> " << button->SendMessageToTraget;
        EXPECT_NE(button->gameObject().GetComponent<BoxCollider2D>(), nullptr);
    }
    EXPECT_TRUE(manager->testMode);
    EXPECT_EQ(manager->interstitialFrequency, 3);
    EXPECT_EQ(ads.first->interstitials.back()->unit, AdManager::kTestInterstitialId);
}

TEST_F(AdsScene, TheInterstitialButtonShowsAnAdOnEveryThirdTap) {
    // Without a loaded ad the third tap would have nothing to show.
    ads.first->interstitials.back()->loaded = true;
    Tap("Interstitial step");
    Tap("Interstitial step");
    EXPECT_EQ(ads.first->interstitials.back()->shows, 0);
    Tap("Interstitial step");
    EXPECT_EQ(ads.first->interstitials.back()->shows, 1);
    // Back at 0, so the next ad again takes three taps.
    EXPECT_EQ(manager->counter, 0);
}

TEST_F(AdsScene, VideoButtonsAskForEachRewardAndTheOverlayRewardLiftsTheLock) {
    Tap("Video: sound");
    EXPECT_EQ(manager->rewardTypeToUnlock, AdManager::RewardType::Sound);
    ads.second->Finish(ShowResult::Finished);
    Step();
    EXPECT_EQ(engine->FindObjectOfType<AdsTestPanel>()->unlockedSounds, std::vector<int>{AdsTestPanel::kSoundPosition});

    // This video is never finished: the next request replaces the reward type while it is pending.
    Tap("Video: slime");
    EXPECT_EQ(manager->rewardTypeToUnlock, AdManager::RewardType::Slime);
    Tap("Video: game overlay");
    EXPECT_EQ(manager->rewardTypeToUnlock, AdManager::RewardType::UIScene);
    GameObject* lock = engine->Find("Overlay 3");
    ASSERT_NE(lock, nullptr);
    ads.second->Finish(ShowResult::Finished);
    Step();
    EXPECT_FALSE(lock->activeSelf());
    Tap("Lock the game again");
    EXPECT_TRUE(lock->activeSelf());
    // The sound video leaves a show and a success. The slime video leaves only a show, and so does
    // the overlay video, whose finished reward adds no success event.
    EXPECT_EQ(ads.analytics->events,
              (Events{"ShowReward_Vantor", "ShowRewardSuccess_Vantor", "ShowReward_Vantor", "ShowReward_Vantor"}));
}

TEST_F(AdsScene, BannerButtonsShowAndHideTheBanner) {
    const test::AdRecord& banner = *ads.first->banners.back();
    Tap("Banner: hide");
    EXPECT_EQ(banner.hides, 1);
    Tap("Banner: show");
    EXPECT_EQ(banner.shows, 2) << "once at start-up, once by the button";
}

TEST_F(AdsScene, TheAdDialogMakesTheButtonsInertUntilItIsClosed) {
    Tap("Ad dialog");
    Step(60);
    GameObject* dialog = engine->Find("Ad Dialog");
    ASSERT_NE(dialog, nullptr);
    Tap("Interstitial step");
    EXPECT_EQ(manager->counter, 0) << "inert while the dialog is open";
    Tap("Close the dialog");
    Step(31);
    EXPECT_FALSE(dialog->activeSelf());
    // The same tap counts now, which shows that the earlier 0 came from the open dialog and not
    // from a tap that missed.
    Tap("Interstitial step");
    EXPECT_EQ(manager->counter, 1);
}

}  // namespace
}  // namespace squish
