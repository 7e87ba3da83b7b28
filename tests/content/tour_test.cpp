// A player's whole first session through the built game, by taps on the screen, from a fresh
// data folder: the splash, the menu with its consent dialog and sound switch, the home screen,
// a whole design in the designer played in the play scene, coins rubbed in the coin toy to buy a
// slime of the collection, a game of the catalogue unlocked by a rewarded video with the pause
// menu's back, restart and home, a picture taken, a mixer sound unlocked, the back key's dialogs
// and the quit. At the end: the scenes in order, the save file, the preferences and the events.
// The session runs twice on two fresh folders, and the folders must hold the same bytes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "ads/watch_video.h"
#include "content/build.h"
#include "platform/ads.h"
#include "platform/analytics.h"
#include "platform/audio.h"
#include "platform/render.h"
#include "platform/ui.h"
#include "shell/main_menu_script.h"
#include "shell/rate_us.h"
#include "shell/slime_game_controller.h"
#include "slimes/create_slimes.h"
#include "slimes/player_prefs.h"
#include "slimes/save_slime_data.h"
#include "slimes/slime_scroll_view.h"
#include "slimes/static_script.h"
#include "tests/support/harness.h"

namespace squish {
namespace {

namespace fs = std::filesystem;

constexpr float kFrame = 1.0f / 60.0f;

// Every file of `folder` by its name, with its bytes.
std::map<std::string, std::string> FilesOf(const std::string& folder) {
    std::map<std::string, std::string> files;
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(folder)) {
        if (!e.is_regular_file()) continue;
        std::ifstream in(e.path(), std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        files[fs::relative(e.path(), folder).string()] = bytes.str();
    }
    return files;
}

// One session on its own engine and data folder.
class Session {
public:
    explicit Session(const std::string& folder) {
        // Process-wide values start as at launch, as in a fresh process.
        AudioListener::volume = 1.0f;
        AudioListener::pause = false;
        SlimeGameController::gameState = GameState::GAME;
        CreateSlimes::mouseMoving = false;
        WatchVideo::initialCamerPosition = {};
        WatchVideo::nameOfCanvas = "none";
        mainMenuScript::dataLoaded = false;
        RateUs::counter = 1;
        StaticScript::_instance = nullptr;
        engine = std::make_unique<Engine>(folder);
        engine->SetBuildScenes(BuildScenes());
        engine->screen.width = 1280;
        engine->screen.height = 720;
        engine->random.Seed(1);
    }
    ~Session() {
        engine.reset();
        StaticScript::_instance = nullptr;
    }

    // Runs frames; a full-screen interstitial is closed as soon as its close button shows (a
    // rewarded video plays to its end). Notes every scene the session enters.
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            engine->RunFrame(kFrame);
            if (scenes.empty() || scenes.back() != engine->activeScene().name)
                scenes.push_back(engine->activeScene().name);
            CloseInterstitial();
        }
    }
    // Steps until the scene is `name`, at most `frames` frames; false when it never came.
    bool StepUntilScene(const std::string& name, int frames = 600) {
        for (int i = 0; i < frames && engine->activeScene().name != name; ++i) Step();
        return engine->activeScene().name == name;
    }
    // Steps through a full-screen ad until it is gone.
    void WaitForAd(int frames = 60 * 8) {
        AdOverlay& overlay = engine->GetSystem<AdNetworks>().overlay();
        for (int i = 0; i < frames && overlay.fullScreenShown(); ++i) Step();
    }

    // Where a finger presses `object`: the middle of its rectangle, or of its world position
    // under the main camera.
    [[nodiscard]] Vector2 ScreenPointOf(const GameObject& object) const {
        if (const RectTransform* rect = object.GetComponent<RectTransform>()) {
            const Rect r = rect->ScreenRect();
            return {r.x + r.width * 0.5f, r.y + r.height * 0.5f};
        }
        const Vector3 at = Camera::main()->WorldToScreenPoint(object.transform().position());
        return {at.x, at.y};
    }
    void TapAt(Vector2 at) {
        engine->input.PushTouchDown(1, at);
        Step();
        engine->input.PushTouchUp(1, at);
        Step();
    }
    // Taps the shown object called `name`; false when there is none.
    bool Tap(const std::string& name) {
        GameObject* object = engine->Find(name);
        if (!object) return false;
        TapAt(ScreenPointOf(*object));
        return true;
    }
    // Kneads the designer's preview with the mouse, side to side, until its kneading panel goes.
    void Knead() {
        CreateSlimes* designer = engine->FindObjectOfType<CreateSlimes>();
        const Vector3 at = Camera::main()->WorldToScreenPoint(designer->slimeObject->transform().position());
        engine->input.SetMousePosition({at.x, at.y});
        engine->input.SetMouseButton(0, true);
        Step();
        for (int frame = 0; frame < 300 && designer->timerPanel->activeSelf(); ++frame) {
            engine->input.SetMousePosition({at.x + ((frame % 2) ? 24.0f : -24.0f), at.y});
            Step();
        }
        engine->input.SetMouseButton(0, false);
        Step();
    }
    void BackKey() {
        engine->input.PushKeyDown(Key::Escape);
        Step();
        engine->input.PushKeyUp(Key::Escape);
        Step();
    }
    [[nodiscard]] std::vector<std::string> Events() {
        std::vector<std::string> out;
        for (const std::string& line : engine->GetSystem<Analytics>().fileLogger()->lines()) {
            const size_t at = line.find("\"event\":\"");
            if (at == std::string::npos) continue;
            out.push_back(line.substr(at + 9, line.find('"', at + 9) - at - 9));
        }
        return out;
    }

    std::unique_ptr<Engine> engine;
    std::vector<std::string> scenes;

private:
    void CloseInterstitial() {
        AdOverlay& overlay = engine->GetSystem<AdNetworks>().overlay();
        if (!overlay.fullScreenShown()) return;
        if (overlay.progressBar() && overlay.progressBar()->gameObject().activeInHierarchy()) return;  // a video
        Button* close = overlay.closeButton();
        if (close && close->gameObject().activeInHierarchy()) close->Press();
    }
};

// The whole session; every step asserts where it must be before the next one.
void PlayTheTour(Session& s, const std::string& picturesFolder) {
    Engine& e = *s.engine;
    e.LoadSceneNow(0);
    s.scenes.push_back(e.activeScene().name);
    ASSERT_TRUE(s.StepUntilScene("Scene1", 200)) << "the splash opens the menu after its two seconds";
    s.Step(2);

    // ---- the menu: the consent dialog of a fresh install, the sound switch, play
    ASSERT_NE(e.Find("GDPR"), nullptr) << "the consent dialog on a fresh install";
    ASSERT_TRUE(s.Tap("OK"));
    s.Step();
    EXPECT_EQ(e.Find("GDPR"), nullptr);
    ASSERT_TRUE(s.Tap("Sound"));
    EXPECT_EQ(AudioListener::volume.load(), 0.0f) << "sound off";
    ASSERT_TRUE(s.Tap("Sound"));
    EXPECT_EQ(AudioListener::volume.load(), 1.0f) << "and on again";
    ASSERT_TRUE(s.Tap("Play"));
    ASSERT_TRUE(s.StepUntilScene("mainScene"));
    s.Step(20);  // the slime list shows after 0.2 s

    // ---- the designer: a whole design, then its play button
    ASSERT_TRUE(s.Tap("Design one"));
    ASSERT_TRUE(s.StepUntilScene("CreateSlime"));
    s.Step(2);
    s.WaitForAd();
    for (const char* step : {"Base 6", "Color 5CC8FFFF", "Decoration 2"}) {
        ASSERT_TRUE(s.Tap(step)) << step;
        s.WaitForAd();
        s.Knead();
        s.WaitForAd();
    }
    ASSERT_TRUE(s.Tap("Name Button 2"));
    s.WaitForAd();
    ASSERT_TRUE(s.Tap("Play Button"));
    ASSERT_TRUE(s.StepUntilScene("Scene"));
    s.Step(30);
    // A poke on the slime in the middle of the screen.
    e.input.PushTouchDown(1, {640.0f, 330.0f});
    s.Step();
    for (int i = 0; i < 30; ++i) {
        e.input.PushTouchMove(1, {640.0f + static_cast<float>(i) * 3.0f, 330.0f});
        s.Step();
    }
    e.input.PushTouchUp(1, {730.0f, 330.0f});
    s.Step(10);

    // ---- the collection, and coins rubbed in the coin toy for a slime. The play scene shows no
    // way out of its own yet: the session goes to the collection as the home screen would.
    e.LoadScene("ChooseCustomSlimeScene");
    ASSERT_TRUE(s.StepUntilScene("ChooseCustomSlimeScene", 2));
    s.Step(45);  // both sections are built after 0.55 s
    ASSERT_TRUE(s.Tap("Rub For Coins"));
    ASSERT_TRUE(s.StepUntilScene("Coins"));
    s.Step(2);
    s.WaitForAd();
    float x = 500.0f;
    e.input.PushTouchDown(1, {x, 300.0f});
    s.Step();
    for (int frame = 0; frame < 60 * 120 && PlayerPrefs::GetInt("coins") < 100; ++frame) {
        x += frame % 30 < 15 ? 8.0f : -8.0f;
        e.input.PushTouchMove(1, {x, 300.0f});
        s.Step();
    }
    e.input.PushTouchUp(1, {x, 300.0f});
    s.Step();
    ASSERT_GE(PlayerPrefs::GetInt("coins"), 100) << "two minutes of rubbing";
    const int rubbed = PlayerPrefs::GetInt("coins");
    ASSERT_TRUE(s.Tap("Back"));
    ASSERT_TRUE(s.StepUntilScene("ChooseCustomSlimeScene"));
    s.Step(45);
    s.WaitForAd();
    Slimebowl* lagoon = nullptr;
    for (Slimebowl* bowl : e.FindObjectsOfType<Slimebowl>())
        if (bowl->slimeObj && bowl->slimeObj->slimeName == "Lagoon") lagoon = bowl;
    ASSERT_NE(lagoon, nullptr);
    ASSERT_EQ(lagoon->slimeObj->price, 100);
    ScrollRect* scroll = e.FindObjectOfType<ScrollRect>();
    ASSERT_NE(scroll, nullptr);
    const Rect view = scroll->rectTransform()->ScreenRect();
    for (float p = 1.0f; p >= 0.0f; p -= 0.05f) {
        scroll->SetVerticalNormalizedPosition(p);
        s.Step();
        const Rect r = lagoon->gameObject().GetComponent<RectTransform>()->ScreenRect();
        if (r.y >= view.y && r.yMax() <= view.yMax()) break;
    }
    s.TapAt(s.ScreenPointOf(lagoon->gameObject()));
    EXPECT_EQ(PlayerPrefs::GetInt("coins"), rubbed - 100) << "bought with the rubbed coins";
    EXPECT_FALSE(lagoon->lockScr->activeSelf()) << "unlocked";

    // ---- the catalogue: a locked game opened by a rewarded video
    ASSERT_TRUE(s.Tap("Home"));
    ASSERT_TRUE(s.StepUntilScene("mainScene"));
    s.Step(20);
    s.WaitForAd();
    ASSERT_TRUE(s.Tap("More fun"));
    s.Step(20);
    ASSERT_TRUE(s.Tap("Ten games"));
    ASSERT_TRUE(s.StepUntilScene("UIScene"));
    s.Step(10);
    s.WaitForAd();
    GameObject* lock = e.Find("Lock 1");
    ASSERT_NE(lock, nullptr) << "the third game is locked on a fresh install";
    ASSERT_TRUE(s.Tap("Lock 1 Watch"));
    s.Step(60);  // the video loads
    s.WaitForAd();
    s.Step(2);
    EXPECT_EQ(e.Find("Lock 1"), nullptr) << "the video took the overlay away";
    ASSERT_TRUE(s.Tap("Game 3"));
    ASSERT_TRUE(s.StepUntilScene("GameScene3", 60 * 5)) << "loaded in the background after 3 s";
    s.Step(30);

    // ---- the pause menu: back (the game before), restart (the same game), home (the menu)
    const struct {
        const char* button;
        const char* scene;
    } pauses[] = {{"Back", "GameScene2"}, {"Restart", "GameScene2"}, {"Home", "Scene1"}};
    for (const auto& p : pauses) {
        SCOPED_TRACE(p.button);
        s.WaitForAd();
        ASSERT_TRUE(s.Tap("Pause"));
        s.Step(70);  // the menu comes up over 0.2 s; its buttons answer after 1 s
        ASSERT_TRUE(s.Tap(p.button));
        const int before = static_cast<int>(s.scenes.size());
        ASSERT_TRUE(s.StepUntilScene(p.scene, 60 * 5));
        if (std::string(p.button) == "Restart") {
            // The same scene again: the engine keeps its name, so the session looks for a fresh game.
            s.Step(2);
            EXPECT_EQ(static_cast<int>(s.scenes.size()), before);
        }
        s.Step(30);
    }

    // ---- the picture scene, and a capture
    s.WaitForAd();
    ASSERT_TRUE(s.Tap("Play"));
    ASSERT_TRUE(s.StepUntilScene("mainScene"));
    s.Step(20);
    s.WaitForAd();
    // The home screen's rating prompt comes up on its schedule; the player puts it off.
    if (e.Find("Later")) s.Tap("Later");
    ASSERT_TRUE(s.Tap("Pictures"));
    ASSERT_TRUE(s.StepUntilScene("Picture Slime"));
    s.Step(10);
    s.WaitForAd();
    ASSERT_TRUE(s.Tap("Take a picture"));
    s.Step(2);
    bool saved = false;
    for (const fs::directory_entry& f : fs::directory_iterator(picturesFolder))
        saved = saved || f.path().filename().string().starts_with("squish-");
    EXPECT_TRUE(saved) << "a picture in " << picturesFolder;
    ASSERT_TRUE(s.Tap("Menu"));
    ASSERT_TRUE(s.StepUntilScene("mainScene"));
    s.Step(20);
    s.WaitForAd();

    // ---- the mixer: the first sound unlocked by a video, then turned up
    if (e.Find("Later")) s.Tap("Later");
    ASSERT_TRUE(s.Tap("More fun"));
    s.Step(20);
    ASSERT_TRUE(s.Tap("Sound mixer"));
    ASSERT_TRUE(s.StepUntilScene("SoundMixer"));
    s.Step(30);
    s.WaitForAd();
    ASSERT_TRUE(s.Tap("Access"));
    s.Step(60);
    s.WaitForAd();
    s.Step(2);
    EXPECT_EQ(PlayerPrefs::GetInt("SOUNDUNLOCKED0"), 1);
    Slider* volume = e.FindObjectOfType<Slider>();
    ASSERT_NE(volume, nullptr);
    const Rect track = volume->gameObject().GetComponent<RectTransform>()->ScreenRect();
    s.TapAt({track.x + track.width * 0.8f, track.y + track.height * 0.5f});
    EXPECT_GT(volume->value(), 0.5f) << "turned up";

    // ---- the menu's back key: the rating panel, "Later", then after rating the exit panel
    // The mixer shows no way back of its own yet: the session opens the menu as the home screen would.
    e.LoadScene("Scene1");
    ASSERT_TRUE(s.StepUntilScene("Scene1", 2));
    s.Step(10);
    // A back key on a panel only closes it (and the menu's key state flips with each press), so
    // the player presses until the panel comes.
    auto backUntil = [&](const char* panel) {
        for (int press = 0; press < 3 && !e.Find(panel); ++press) s.BackKey();
        return e.Find(panel) != nullptr;
    };
    ASSERT_TRUE(backUntil("Rate Us Panel")) << "the back key offers the rating first";
    ASSERT_TRUE(s.Tap("Later"));
    EXPECT_EQ(e.Find("Rate Us Panel"), nullptr);
    ASSERT_TRUE(backUntil("Rate Us Panel")) << "until the player has rated";
    EXPECT_EQ(e.Find("Exit Panel"), nullptr);
    ASSERT_TRUE(s.Tap("Rate now"));
    ASSERT_TRUE(backUntil("Exit Panel")) << "after rating, the back key asks to leave";
    EXPECT_EQ(e.Find("Rate Us Panel"), nullptr);
    ASSERT_TRUE(s.Tap("Stay"));
    EXPECT_FALSE(e.quitRequested());
    ASSERT_TRUE(backUntil("Exit Panel"));
    ASSERT_TRUE(s.Tap("Quit"));
    EXPECT_TRUE(e.quitRequested());
    e.SaveState();
}

TEST(Tour, AFirstSessionThroughEveryRoadEndsWithItsFilesAndRepeatsByteForByte) {
    test::TempDir pictures;
    setenv("XDG_PICTURES_DIR", pictures.path().c_str(), 1);
    Log::SetEcho(false);
    std::map<std::string, std::string> files[2];
    for (std::map<std::string, std::string>& kept : files) {
        test::TempDir data;
        Session s(data.path());
        PlayTheTour(s, pictures.path());
        if (HasFatalFailure()) return;

        EXPECT_EQ(s.scenes, (std::vector<std::string>{
                                "Startup", "Scene1", "mainScene", "CreateSlime", "Scene", "ChooseCustomSlimeScene",
                                "Coins", "ChooseCustomSlimeScene", "mainScene", "UIScene", "GameScene3", "GameScene2",
                                "Scene1", "mainScene", "Picture Slime", "mainScene", "SoundMixer", "Scene1"}));
        const SaveSlimeData::LoadResult load = SaveSlimeData::LoadCharacter(data.File(SaveSlimeData::kFileName));
        ASSERT_TRUE(load.loaded());
        ASSERT_EQ(load.slimes.UserCreatedSlimes->size(), 1u);
        EXPECT_EQ(load.slimes.UserCreatedSlimes->at(0)->slimeType, SlimeType::AlienSkin);
        EXPECT_EQ(load.slimes.UserCreatedSlimes->at(0)->colorCode, "5CC8FFFF");
        EXPECT_EQ(load.slimes.UserCreatedSlimes->at(0)->decorationItem, 2);

        PreferenceStore& prefs = s.engine->prefs();
        EXPECT_EQ(prefs.GetInt("GDPR"), 1);
        EXPECT_EQ(prefs.GetInt("sounds"), 1);
        EXPECT_EQ(prefs.GetInt("SOUNDUNLOCKED0"), 1);
        // The home screen's designer tile, every designer step with its interstitial count, the
        // play button; the catalogue's video; the mixer's video and its unlock.
        EXPECT_EQ(s.Events(),
                  (std::vector<std::string>{"ChooseCustomizeSlime_ShowInt", "CreateSlime", "Create_ShowInt",
                                            "ChooseSlime_6", "Create_ShowInt", "ChooseColor_5CC8FFFF", "Create_ShowInt",
                                            "ChooseDecroation_2", "Create_ShowInt", "ChooseName", "Create_ShowInt",
                                            "ChoosePlay", "ShowReward_Vantor", "ShowReward_Vantor", "Music_ShowVideo_0",
                                            "Music_Unlocked_0", "ShowRewardSuccess_Vantor"}));
        s.engine.reset();
        kept = FilesOf(data.path());
    }
    ASSERT_FALSE(files[0].empty());
    EXPECT_EQ(files[0].size(), files[1].size());
    for (const auto& [name, bytes] : files[0]) {
        ASSERT_TRUE(files[1].contains(name)) << name;
        EXPECT_EQ(bytes, files[1].at(name)) << name << " differs between the two sessions";
    }
    unsetenv("XDG_PICTURES_DIR");
}

}  // namespace
}  // namespace squish
