/*
 * Drives the pause pop-up through engine frames: opening, closing back to the game view, leaving
 * for another scene, sound and button switching. The menu sits on a host made once, while
 * BuildGame remakes the camera, canvas and pause button at each load and hands the new button to
 * the surviving menu. Most tests call Open(), then a menu operation, then step frames of 1/60 s to
 * just before and just after its delay. The canvas name and the listener volume are static and
 * outlive a scene, so tests that change them put them back.
 */
#include "shell/paused_menu.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "ads/clicked_detactor_ads.h"
#include "ads/watch_video.h"
#include "platform/audio.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "platform/ui.h"
#include "tests/support/harness.h"

namespace squish {
namespace {

// The two positions differ only in height, 1 against 500, and a test tells from the camera which
// of the two views is on.
constexpr Vector3 kPlayCamera{0, 1, -10};
constexpr Vector3 kPanel{0, 500, -10};

// Three scenes, each with a camera, a canvas "Canvas" with two children and a pause button with
// its tap detector; the persistent host "RewardedVideoCaller" with the pause pop-up (child 2) is
// made once, before the first scene, as the game's first scene makes it.
class PausedMenuTest : public test::EngineTest {
protected:
    // The order matters. The host and its menu are built first, so that menu is set when BuildGame
    // runs for "Game B" and can receive the pause button. Starting in "Game B", index 2, leaves a
    // previous scene for the back button.
    void SetUp() override {
        engine->SetBuildScenes({{"Scene1", [this](Engine& e) { BuildGame(e); }},
                                {"Game A", [this](Engine& e) { BuildGame(e); }},
                                {"Game B", [this](Engine& e) { BuildGame(e); }}});
        Build([this](Engine& e) {
            GameObject& host = e.CreateObject(std::string(WatchVideo::kHostName));
            e.CreateObject("Prompt", &host.transform());
            e.CreateObject("Reward", &host.transform());
            GameObject& popUp = e.CreateObject("Pause Menu", &host.transform());
            // Deactivated before the menu component is added, so the pop-up is closed until Open()
            // shows it.
            popUp.SetActive(false);
            WatchVideo& video = host.AddComponent<WatchVideo>();
            video.positionOfPanel = kPanel;
            video.canvasName = "Canvas";
            menu = &popUp.AddComponent<Paused_Menu>();
            GameObject& soundOn = e.CreateObject("Sound On", &popUp.transform());
            GameObject& soundOff = e.CreateObject("Sound Off", &popUp.transform());
            menu->soundOn = &soundOn;
            menu->soundOff = &soundOff;
        });
        Step();
        engine->LoadSceneNow("Game B");
        Step();
    }
    // The volume is static and the sound test writes to it, so full output is restored for
    // whichever test follows.
    void TearDown() override {
        AudioListener::volume = 1.0f;
        EngineTest::TearDown();
    }
    // Runs once per scene load. The builds counter is how a test recognises a restart, since
    // reloading "Game B" leaves the scene name unchanged.
    void BuildGame(Engine& e) {
        ++builds;
        GameObject& camera = e.CreateObject("Main Camera");
        camera.tag = "MainCamera";
        camera.transform().localPosition = kPlayCamera;
        camera.AddComponent<Camera>();
        GameObject& canvas = e.CreateObject("Canvas");
        e.CreateObject("Hint", &canvas.transform());
        e.CreateObject("Pause", &canvas.transform());
        GameObject& pause = e.CreateObject("Pause Button");
        pause.AddComponent<ClickedDetactorAds>();
        // The previous button is destroyed with its scene, so the persistent menu must be given
        // the new one at every load. The check covers a build that happens before the menu exists.
        if (menu) menu->pauseBtn = &pause;
    }
    // What the pause button does: the host moves the camera and stores "pause", the menu shows
    // the pop-up and switches the button's detector off; the game's canvas is hidden meanwhile.
    void Open() {
        for (int i = 0; i < 2; ++i) engine->Find("Canvas")->transform().GetChild(i).gameObject().SetActive(false);
        engine->Find(WatchVideo::kHostName)->GetComponent<WatchVideo>()->Paused_Fun();
        menu->Paused_Fun();
    }
    // Looks the button up by name on each call, because a pointer kept across a scene load would
    // refer to a destroyed object.
    [[nodiscard]] ClickedDetactorAds* Detector() const {
        return engine->Find("Pause Button")->GetComponent<ClickedDetactorAds>();
    }
    [[nodiscard]] Vector3 CameraAt() const { return Camera::main()->transform().position(); }

    // A Ref and not a plain pointer, so that a test can ask after a load whether the menu is still
    // alive.
    Ref<Paused_Menu> menu;
    int builds = 0;
};

TEST_F(PausedMenuTest, OpeningShowsThePopUpAndSilencesThePauseButton) {
    Open();
    EXPECT_TRUE(menu->gameObject().activeSelf());
    EXPECT_FALSE(Detector()->enabled());
    EXPECT_EQ(CameraAt(), kPanel);
    EXPECT_EQ(engine->prefs().GetInt("pause"), 1);
}

struct LeaveCase {
    const char* name;
    // The method's name as passed to Call(), so the test also covers finding the operation by its
    // name.
    const char* operation;
    const char* from;
    const char* to;
    // Separates the two cases where from and to are equal: a restart builds the scene again, while
    // back at index 0 builds nothing.
    bool loads;  // a scene is loaded (the same one again for restart)
};
// GoogleTest finds this overload by argument lookup and prints the case name in failure messages
// instead of raw bytes.
void PrintTo(const LeaveCase& c, std::ostream* os) { *os << c.name; }

// WithParamInterface adds only the parameter. TestWithParam would bring in a second
// ::testing::Test base beside the one the fixture already has.
class PausedMenuLeaves : public PausedMenuTest, public ::testing::WithParamInterface<LeaveCase> {};

// The pop-up closes at 0.2 s with the game view restored; the scene changes at 1 s, not before.
TEST_P(PausedMenuLeaves, ClosesAfterAFifthOfASecondAndLoadsAfterOne) {
    const LeaveCase& c = GetParam();
    engine->LoadSceneNow(c.from);
    Step();
    // Taken after the load of the starting scene, so only a load caused by the operation is
    // counted.
    const int buildsBefore = builds;
    engine->time.timeScale = 0.5f;  // a slowed game: closing puts it back to 1
    Open();
    engine->time.timeScale = 1.0f;
    ASSERT_TRUE(menu->Call(c.operation));
    // Eleven frames are 0.183 s, and the two that follow make 0.217 s, so the closing at 0.2 s
    // falls between the two checks.
    Step(11);
    EXPECT_TRUE(menu->gameObject().activeSelf()) << "still open before 0.2 s";
    Step(2);
    EXPECT_FALSE(menu->gameObject().activeSelf());
    EXPECT_EQ(CameraAt(), kPlayCamera);
    EXPECT_TRUE(Detector()->enabled());
    EXPECT_TRUE(engine->Find("Canvas")->transform().GetChild(1).gameObject().activeSelf());
    EXPECT_EQ(engine->prefs().GetInt("pause"), 0);
    EXPECT_EQ(engine->activeScene().name, c.from);
    Step(44);  // 57 frames: 0.95 s
    EXPECT_EQ(builds, buildsBefore) << "nothing loads before 1 s";
    // Now 62 frames, 1.03 s, just past the load. For the case that stays, the same wait shows that
    // no late load arrives.
    Step(5);
    EXPECT_EQ(engine->activeScene().name, c.to);
    EXPECT_EQ(builds, buildsBefore + (c.loads ? 1 : 0));
    ASSERT_TRUE(menu) << "the pop-up lives on its persistent host";
    EXPECT_FALSE(menu->gameObject().activeSelf());
}

// The back cases follow the build order: "Game B" at index 2 leads to "Game A" at index 1, and
// "Scene1" at index 0 has nothing before it. The name field is one word because GoogleTest does
// not accept spaces in parameter names, which the scene names contain.
INSTANTIATE_TEST_SUITE_P(Buttons, PausedMenuLeaves,
                         ::testing::Values(LeaveCase{"HomeLoadsScene1", "Home_Fun", "Game B", "Scene1", true},
                                           LeaveCase{"BackLoadsThePreviousIndex", "Back_Fun", "Game B", "Game A", true},
                                           LeaveCase{"RestartReloadsTheScene", "Restart_Fun", "Game B", "Game B", true},
                                           LeaveCase{"BackAtIndexZeroStays", "Back_Fun", "Scene1", "Scene1", false}),
                         [](const ::testing::TestParamInfo<LeaveCase>& p) { return std::string(p.param.name); });

TEST_F(PausedMenuTest, BackAtTheFirstSceneSaysWhyItStays) {
    engine->LoadSceneNow("Scene1");
    Step();
    Log::Clear();
    // Called directly, without opening the pop-up or waiting out the delay, so one frame is
    // enough. The log was cleared just before, so the message can only come from this call.
    menu->myBackBtn();
    Step();
    EXPECT_TRUE(Log::Contains("\"Scene1\" is the first of the build"));
    EXPECT_EQ(engine->activeScene().name, "Scene1");
}

TEST_F(PausedMenuTest, ThePopUpSurvivesASceneLoadAndOpensAgainInTheNextScene) {
    Open();
    menu->Back_Fun();
    // 70 frames are 1.17 s, past both the closing at 0.2 s and the load at 1 s.
    Step(70);
    ASSERT_EQ(engine->activeScene().name, "Game A");
    ASSERT_TRUE(menu);
    EXPECT_TRUE(menu->gameObject().persistent() || menu->transform().parent()->gameObject().persistent());
    // The new scene's pause button is the one the menu switches now.
    Open();
    EXPECT_TRUE(menu->gameObject().activeSelf());
    EXPECT_FALSE(Detector()->enabled());
    // PanelOff() only closes: the view comes back, but the scene is still "Game A".
    menu->PanelOff();
    Step(13);
    EXPECT_FALSE(menu->gameObject().activeSelf());
    EXPECT_EQ(CameraAt(), kPlayCamera);
    EXPECT_EQ(engine->activeScene().name, "Game A");
}

TEST_F(PausedMenuTest, ClosingWithoutACanvasStillHidesThePopUp) {
    Open();
    // Replaced after Open() and put back only once the 13 frames of the close have run, because
    // the name is static and shared with everything else that uses it.
    WatchVideo::nameOfCanvas = "none";
    menu->PanelOff();
    Step(13);
    WatchVideo::nameOfCanvas = "Canvas";
    EXPECT_FALSE(menu->gameObject().activeSelf());
    EXPECT_FALSE(engine->Find("Canvas")->transform().GetChild(0).gameObject().activeSelf())
        << "no canvas named: its children stay as they were";
    EXPECT_EQ(CameraAt(), kPlayCamera);
}

// Each button is shown when it has something to change: with the sound off, soundOn is visible,
// and the other way round. The default of -1 tells a stored 0 from a key that was never written.
TEST_F(PausedMenuTest, SoundButtonsSwitchTheOutputTheButtonsAndTheStoredValue) {
    menu->Disable_sounds();
    EXPECT_EQ(AudioListener::volume.load(), 0.0f);
    EXPECT_TRUE(menu->soundOn->activeSelf());
    EXPECT_FALSE(menu->soundOff->activeSelf());
    EXPECT_EQ(engine->prefs().GetInt("sounds", -1), 0);
    menu->enable_sounds();
    EXPECT_EQ(AudioListener::volume.load(), 1.0f);
    EXPECT_FALSE(menu->soundOn->activeSelf());
    EXPECT_TRUE(menu->soundOff->activeSelf());
    EXPECT_EQ(engine->prefs().GetInt("sounds", -1), 1);
}

TEST_F(PausedMenuTest, SwitchingTheButtonsReachesEveryPartAndPassesOverBareObjects) {
    GameObject* all = nullptr;
    GameObject* bare = nullptr;
    Build([&](Engine& e) {
        all = &e.CreateObject("Every Part");
        all->AddComponent<BoxCollider2D>();
        all->AddComponent<ClickedDetactorAds>();
        all->AddComponent<RectTransform>();
        all->AddComponent<Button>();
        all->AddComponent<BoxCollider>();
        bare = &e.CreateObject("Bare");
    });
    // The list mixes an object with all the parts, one with none and a null entry. Both methods
    // have to get past the last two without stopping.
    menu->Buttons = {all, bare, nullptr};
    // Reads the four enabled flags afresh on each call, so one helper serves both after disabling
    // and after enabling.
    const auto parts = [&] {
        return std::vector<bool>{all->GetComponent<BoxCollider2D>()->enabled(),
                                 all->GetComponent<ClickedDetactorAds>()->enabled(),
                                 all->GetComponent<Button>()->enabled(), all->GetComponent<BoxCollider>()->enabled()};
    };
    menu->DisableAllButtons();
    EXPECT_EQ(parts(), std::vector<bool>(4, false));
    menu->EnableAllButons();
    EXPECT_EQ(parts(), std::vector<bool>(4, true));
    EXPECT_TRUE(bare->activeSelf());
}

TEST_F(PausedMenuTest, TheMorePageWithoutACatalogueClosesAndSaysSo) {
    Open();
    Log::Clear();
    menu->More_Page();
    // 28 frames are 0.467 s and three more make 0.517 s, on either side of the half second.
    // "UIScene" is not among the three build scenes, so the pop-up closes, the reason is logged
    // and the scene stays.
    Step(28);
    EXPECT_TRUE(menu->gameObject().activeSelf()) << "waits 0.5 s";
    Step(3);
    EXPECT_FALSE(menu->gameObject().activeSelf());
    EXPECT_TRUE(Log::Contains("no scene \"UIScene\""));
    EXPECT_EQ(engine->activeScene().name, "Game B");
}

}  // namespace
}  // namespace squish
