/*
 * Checks the designer prompt's two buttons against fake ad networks and a fake analytics logger.
 * The fixture starts in "Menu" with the prompt linked to its panel, and a test that needs an ad
 * manager calls AddManager first. Unlocking goes from the button through the manager to a recorded
 * video request, and the scene changes only once the test ends that video with Finish. Cancelling
 * only closes the panel and logs.
 */
#include "ads/create_slime_button_watch_rewarded_video.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/ad_manager.h"
#include "tests/ads/fake_networks.h"
#include "tests/support/harness.h"

namespace squish {
namespace {

using Events = std::vector<std::string>;

// The designer prompt over a menu; the ad manager is there only when a test adds one.
class DesignerPrompt : public test::EngineTest {
protected:
    void SetUp() override {
        engine->SetBuildScenes({{"Menu", [](Engine& e) { e.CreateObject("Menu"); }},
                                {"CreateSlime", [](Engine& e) { e.CreateObject("Designer"); }}});
        engine->LoadSceneNow("Menu");
        panel = &engine->CreateObject("Create Slime Panel");
        prompt = &engine->CreateObject("Prompt").AddComponent<CreateSlimeButtonWatchRewardedVideo>();
        prompt->CreateSlimePanel = panel;
    }
    AdManager& AddManager() {
        AdManager& manager = engine->CreateObject("Ad Manager").AddComponent<AdManager>();
        // One step gives the new manager a frame of its own before a test presses a button.
        Step();
        return manager;
    }

    // Built with the fixture, so the fakes are installed before SetUp loads "Menu". The engine
    // owns them; this struct keeps plain pointers.
    test::FakeAds ads{*engine};
    GameObject* panel = nullptr;
    CreateSlimeButtonWatchRewardedVideo* prompt = nullptr;
};

TEST_F(DesignerPrompt, UnlockAsksForAVideoAndHidesThePromptBeforeItPays) {
    AdManager& manager = AddManager();
    prompt->UnlockButton();
    EXPECT_FALSE(panel->activeSelf()) << "at once";
    EXPECT_EQ(manager.rewardTypeToUnlock, AdManager::RewardType::CreateSlimeFunction);
    EXPECT_EQ(manager.indexToUnlock, 0);
    // The first network's fake video starts as not loaded and nothing here changes that, so the
    // request falls to the second network.
    EXPECT_EQ(ads.second->placements, (Events{"rewardedVideo"}));
    EXPECT_EQ(ads.analytics->events, (Events{"ShowReward_Vantor", "CreateSlime_Unlock"}));
    Step();
    EXPECT_EQ(engine->activeScene().name, "Menu") << "the designer opens only when the video pays";
    ads.second->Finish(ShowResult::Finished);
    Step();
    EXPECT_EQ(engine->activeScene().name, "CreateSlime");
}

TEST_F(DesignerPrompt, UnlockWithoutAnAdManagerClosesThePromptAndLogsNothing) {
    prompt->UnlockButton();
    Step();
    EXPECT_FALSE(panel->activeSelf());
    // The fake logger is installed even without a manager, so an empty list means no event was
    // sent.
    EXPECT_TRUE(ads.analytics->events.empty());
    EXPECT_TRUE(ads.second->placements.empty());
    EXPECT_EQ(engine->activeScene().name, "Menu");
}

TEST_F(DesignerPrompt, CancelClosesThePromptLogsAndShowsNoVideo) {
    AddManager();
    prompt->CancelButton();
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(ads.analytics->events, (Events{"CreateSlime_Cancel"}));
    EXPECT_TRUE(ads.second->placements.empty());
    EXPECT_EQ(ads.first->video.shows, 0);
}

}  // namespace
}  // namespace squish
