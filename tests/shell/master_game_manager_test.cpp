// The catalogue: each game button loads its scene after the pulsing label and three seconds,
// counting one interstitial step at the press; the unlock buttons lift their overlay only through
// a finished rewarded video; the overlays are back when the catalogue loads again.
#include <gtest/gtest.h>

#include <string>

#include "ads/ad_manager.h"
#include "content/build.h"
#include "platform/ui.h"
#include "shell/master_game_manager.h"
#include "tests/ads/fake_networks.h"
#include "tests/support/harness.h"

namespace squish {
namespace {

// Loads the real catalogue scene with fake ad networks and light game scenes. Tests start with the
// manager found and its ad manager linked.
class Catalogue : public test::EngineTest {
protected:
    void SetUp() override {
        // The games are small stand-ins that say which one loaded, in their places of the build.
        std::vector<SceneEntry> scenes = BuildScenes();
        // Only the builder is swapped. Names and order stay as they are in the build, so loading
        // resolves just as it does there. rfind with position 0 matches a prefix only, which
        // leaves UIScene and the rest untouched.
        for (SceneEntry& scene : scenes) {
            if (scene.name.rfind("GameScene", 0) != 0) continue;
            // The name is captured by value because the builder runs later, after the list has
            // been moved into the engine.
            scene.build = [name = scene.name](Engine& e) { e.CreateObject(name + " content"); };
        }
        engine->SetBuildScenes(std::move(scenes));
        engine->LoadSceneNow("UIScene");
        Step(2);
        manager = engine->FindObjectOfType<MasterGameManager>();
        ASSERT_NE(manager, nullptr);
        ASSERT_TRUE(manager->adManager) << "the catalogue's ad manager is found at start";
    }
    Text& Label() { return *manager->loadingText; }

    // Built as a member, hence before SetUp runs, so the fakes are in place when UIScene loads.
    test::FakeAds ads{*engine};
    MasterGameManager* manager = nullptr;
};

class CatalogueButtons : public Catalogue, public ::testing::WithParamInterface<int> {};

TEST_P(CatalogueButtons, LoadTheirGameAfterThreeSecondsOfPulsingLabel) {
    const int game = GetParam();
    const std::string scene = "GameScene" + std::to_string(game);
    const int before = manager->adManager->counter;
    // Call finds the method by its name, which lets the parameter choose the button. It returns
    // false for an unknown name, so a missing method stops the test here.
    ASSERT_TRUE(manager->Call("ButtonClick" + std::to_string(game)));
    EXPECT_EQ(manager->adManager->counter, before + 1) << "one interstitial step at the press";
    EXPECT_TRUE(manager->loadScene);
    EXPECT_EQ(Label().text, "Loading...");
    EXPECT_TRUE(Log::Contains(scene + " clicked"));

    Step(30);  // 0.5 s: the label is fading in
    const float early = Label().color.a;
    Step(30);
    const float later = Label().color.a;
    EXPECT_GT(later, early) << "the alpha rises during the first second of game time";
    // 30 + 30 + 118 = 178 frames, about 2.97 s at 60 frames a second. The six frames after the
    // check reach 184, past the 180 that make three seconds.
    Step(60 * 2 - 2);  // just short of three seconds since the press
    EXPECT_EQ(engine->activeScene().name, "UIScene") << "no load before three seconds";
    Step(6);
    EXPECT_EQ(engine->activeScene().name, scene);
    EXPECT_NE(engine->Find(scene + " content"), nullptr);
}

// Two open games and two locked ones, with 10 covering a two-digit name. The manager is called
// directly, so the overlays do not stand in the way.
INSTANTIATE_TEST_SUITE_P(Games, CatalogueButtons, ::testing::Values(1, 2, 5, 10),
                         [](const auto& c) { return "Game" + std::to_string(c.param); });

// Five seconds of frames at time scale 0 add nothing to the wait. Once time runs again the full
// three seconds are still due, and 183 frames cover them.
TEST_F(Catalogue, TheWaitStandsStillWhileTheGameIsPaused) {
    manager->ButtonClick1();
    engine->time.timeScale = 0.0f;
    Step(60 * 5);
    EXPECT_EQ(engine->activeScene().name, "UIScene");
    engine->time.timeScale = 1.0f;
    Step(60 * 3 + 3);
    EXPECT_EQ(engine->activeScene().name, "GameScene1");
}

// When the wait ends on a name that cannot be loaded, the scene stays and both the flag and the
// text are reset, so the catalogue is usable again.
TEST_F(Catalogue, AnUnknownSceneClearsTheLabelInsteadOfPulsingForever) {
    manager->LoadSceneWithName("GameScene11");
    Step(60 * 3 + 2);
    EXPECT_EQ(engine->activeScene().name, "UIScene");
    EXPECT_FALSE(manager->loadScene);
    EXPECT_EQ(Label().text, "");
}

// Overlay n covers game n + 2, so the eight overlays guard games 3 to 10 and sit at index n - 1 of
// the array.
TEST_F(Catalogue, GamesThreeToTenAreLockedAndOnlyAFinishedVideoLiftsALock) {
    for (int overlay = 1; overlay <= 8; ++overlay) {
        GameObject* lock = manager->WatchRewardedVideoButton[static_cast<size_t>(overlay - 1)].get();
        ASSERT_NE(lock, nullptr) << overlay;
        EXPECT_TRUE(lock->activeInHierarchy()) << "overlay " << overlay << " is shown";
    }
    GameObject* lock3 = manager->WatchRewardedVideoButton[2].get();
    // The press only records what is to be unlocked: the reward type and the overlay object. The
    // overlay goes when the video reports Finished, so a skipped one needs a new press.
    manager->UnlockButton3();
    EXPECT_EQ(manager->adManager->rewardTypeToUnlock, AdManager::RewardType::UIScene);
    EXPECT_EQ(manager->adManager->picSpriteObject.get(), lock3);
    ads.second->Finish(ShowResult::Skipped);
    Step();
    EXPECT_TRUE(lock3->activeSelf()) << "a skipped video leaves the lock";

    manager->UnlockButton3();
    ads.second->Finish(ShowResult::Finished);
    Step();
    EXPECT_FALSE(lock3->activeSelf());
    EXPECT_TRUE(manager->WatchRewardedVideoButton[3]->activeSelf()) << "the other locks stay";

    // Loading the scene again replaces its objects, so the manager is looked up afresh and the
    // earlier pointers are not used past this point.
    engine->LoadSceneNow("UIScene");
    Step(2);
    MasterGameManager* again = engine->FindObjectOfType<MasterGameManager>();
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->WatchRewardedVideoButton[2]->activeSelf()) << "locks are not stored";
}

TEST_F(Catalogue, AnOverlayTakesTheTouchFromTheGameUnderIt) {
    // A tap in the middle of locked game 3 reaches the overlay, not the game's button.
    GameObject* tile = engine->Find("Game 3");
    ASSERT_NE(tile, nullptr);
    const Rect r = tile->GetComponent<RectTransform>()->ScreenRect();
    const float x = r.x + r.width * 0.5f, y = r.y + r.height * 0.75f;
    TouchDown(0, x, y);
    Step();
    TouchUp(0, x, y);
    Step();
    EXPECT_FALSE(manager->loadScene) << "the locked game did not start";

    // The same kind of tap on an open game must work. Without this half the test would also pass
    // if taps reached nothing at all.
    GameObject* free = engine->Find("Game 1");
    const Rect f = free->GetComponent<RectTransform>()->ScreenRect();
    TouchDown(0, f.x + f.width * 0.5f, f.y + f.height * 0.5f);
    Step();
    TouchUp(0, f.x + f.width * 0.5f, f.y + f.height * 0.5f);
    Step();
    EXPECT_TRUE(manager->loadScene) << "an open game starts from a tap";
}

TEST_F(Catalogue, TappingALocksVideoButtonAndWatchingOpensItsGameToTaps) {
    // Taps a named object at its horizontal centre, at the given fraction of its height from the
    // bottom. A failed ASSERT leaves only this lambda, not the test around it.
    auto tapCentre = [&](const char* name, float up = 0.5f) {
        GameObject* object = engine->Find(name);
        ASSERT_NE(object, nullptr) << name;
        const Rect r = object->GetComponent<RectTransform>()->ScreenRect();
        TouchDown(0, r.x + r.width * 0.5f, r.y + r.height * up);
        Step();
        TouchUp(0, r.x + r.width * 0.5f, r.y + r.height * up);
        Step();
    };
    tapCentre("Lock 1 Watch");
    EXPECT_EQ(manager->adManager->picSpriteObject.get(), manager->WatchRewardedVideoButton[0].get());
    ads.second->Finish(ShowResult::Finished);
    Step();
    // Find is expected to miss the overlay because lifting it makes it inactive.
    EXPECT_EQ(engine->Find("Lock 1"), nullptr) << "overlay 1 is lifted";
    // The same point of the tile that the overlay shielded in the test above now reaches the game.
    tapCentre("Game 3", 0.75f);
    EXPECT_TRUE(manager->loadScene);
    Step(60 * 3 + 4);
    EXPECT_EQ(engine->activeScene().name, "GameScene3");
}

// The scene holds just the manager, with no ad manager and no label object. Unlocking must then be
// a no-op, while loading a game must still work through the usual wait.
TEST(CatalogueWithoutAds, UnlockDoesNothingAndGamesStillLoad) {
    // Declared before the engine so that it is destroyed after it; the engine keeps its data in
    // this directory.
    test::TempDir dir;
    Engine engine(dir.path());
    engine.SetBuildScenes({{"Catalogue", [](Engine& e) { e.CreateObject("m").AddComponent<MasterGameManager>(); }},
                           {"GameScene4", [](Engine& e) { e.CreateObject("four"); }}});
    engine.LoadSceneNow("Catalogue");
    engine.RunFrame(1.0f / 60.0f);
    auto* manager = engine.FindObjectOfType<MasterGameManager>();
    ASSERT_NE(manager, nullptr);
    EXPECT_FALSE(manager->adManager);
    manager->UnlockButton1();  // no manager: nothing, and no crash
    manager->ButtonClick4();
    for (int i = 0; i < 60 * 3 + 3; ++i) engine.RunFrame(1.0f / 60.0f);
    EXPECT_EQ(engine.activeScene().name, "GameScene4");
}

}  // namespace
}  // namespace squish
