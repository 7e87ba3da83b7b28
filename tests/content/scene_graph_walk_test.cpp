// Every scene a player can reach, reached the way a player does: from the splash, by taps on the
// real buttons at their screen positions through the engine's input, on the shortest path. Then
// each scene's ways back: its back button (where it has one) and the device's back key, each
// checked for where it leads. The ad networks are fakes that never fill an interstitial, so the
// interstitial steps on the way count but show nothing; a rewarded video is finished by hand.
#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>
#include <vector>

#include "content/build.h"
#include "platform/audio.h"
#include "platform/ui.h"
#include "tests/ads/fake_networks.h"
#include "tests/support/harness.h"

namespace squish {
namespace {

// One thing a player does.
struct Act {
    enum Kind { Tap, TapWorld, TapLow, TapIfShown, BackKey, Reward } kind;
    const char* name = "";  // the element tapped
    int frames = 4;         // frames to let pass afterwards
};

Act Tap(const char* name, int frames = 4) { return {Act::Tap, name, frames}; }
// A tile whose upper half holds a lock overlay's button: tapped in its lower part.
Act TapLow(const char* name, int frames = 4) { return {Act::TapLow, name, frames}; }
// A prompt that shows on some visits only (the rating prompt on every second start of the home
// screen from the third), answered when it is there.
Act Answer(const char* name) { return {Act::TapIfShown, name, 4}; }
Act Key(int frames = 4) { return {Act::BackKey, "", frames}; }
// The rewarded video asked for last plays to its end.
Act Reward() { return {Act::Reward, "", 2}; }

// Where a way leads: a scene, and an object shown there when the way opens a panel.
struct Lands {
    const char* scene = "";
    const char* shown = nullptr;
};

struct Route {
    const char* scene;
    std::vector<Act> path;    // after the splash has opened the menu and the consent is confirmed
    std::vector<Act> button;  // the way back by buttons; empty where the scene has none
    Lands buttonLands;
    Lands keyLands;  // where the back key leads
};

void PrintTo(const Route& route, std::ostream* out) { *out << route.scene; }

// The home screen's lists show 0.2 s after it starts; a game loads 3 s after its tile is tapped;
// the pause menu's buttons act after 1 s.
constexpr int kHome = 30;
constexpr int kGameLoad = 60 * 3 + 6;
constexpr int kPauseAct = 60 + 10;

const std::vector<Act> kToHome = {{Act::TapWorld, "Play", 62 + kHome}, Answer("Later")};
const std::vector<Act> kToCatalogue = {
    {Act::TapWorld, "Play", 62 + kHome}, Answer("Later"), Tap("More fun"), Tap("Ten games")};

std::vector<Act> Then(std::vector<Act> path, std::initializer_list<Act> more) {
    path.insert(path.end(), more);
    return path;
}

// Game k of the catalogue: games 3 and on first lose their lock to a video.
std::vector<Act> ToGame(int k) {
    static std::vector<std::string> names;  // the acts hold their names' characters
    if (names.empty())
        for (int g = 1; g <= 10; ++g) {
            names.push_back("Game " + std::to_string(g));
            names.push_back("Lock " + std::to_string(g - 2) + " Watch");
        }
    std::vector<Act> path = kToCatalogue;
    if (k >= 3) {
        path.push_back(Tap(names[static_cast<size_t>(2 * (k - 1) + 1)].c_str()));
        path.push_back(Reward());
        path.push_back(Tap(names[static_cast<size_t>(2 * (k - 1))].c_str(), kGameLoad));
    } else {
        path.push_back(TapLow(names[static_cast<size_t>(2 * (k - 1))].c_str(), kGameLoad));
    }
    return path;
}

const char* GameName(int k) {
    static const char* names[] = {"GameScene1", "GameScene2", "GameScene3", "GameScene4", "GameScene5",
                                  "GameScene6", "GameScene7", "GameScene8", "GameScene9", "GameScene10"};
    return names[k - 1];
}

std::vector<Route> Routes() {
    std::vector<Route> routes = {
        {"Scene1", {}, {}, {}, {"Scene1", "Rate Us Panel"}},
        {"mainScene", kToHome, {}, {}, {"Scene1"}},
        {"SampleScene",
         Then(kToHome, {Tap("Jelly slime")}),
         {Tap("Settings Button"), Tap("Home Button", kHome)},
         {"mainScene"},
         {"mainScene"}},
        {"Scene", Then(kToHome, {Tap("Play")}), {Tap("Home", kHome)}, {"mainScene"}, {"mainScene"}},
        {"CreateSlime",
         Then(kToHome, {Tap("Design one")}),
         {Tap("Home Button", kHome)},
         {"mainScene"},
         {"CreateSlime", "Close Panel"}},
        {"ChooseCustomSlimeScene",
         Then(kToHome, {Tap("Collection")}),
         {Tap("Home", kHome)},
         {"mainScene"},
         {"mainScene"}},
        {"Coins",
         Then(kToHome, {Tap("Collection"), Tap("Rub For Coins")}),
         {Tap("Back")},
         {"ChooseCustomSlimeScene"},
         {"ChooseCustomSlimeScene"}},
        {"UIScene", kToCatalogue, {Tap("Back")}, {"SampleScene"}, {"SampleScene"}},
        {"Picture Slime", Then(kToHome, {Tap("Pictures")}), {Tap("Menu", kHome)}, {"mainScene"}, {"mainScene"}},
        {"SoundMixer",
         Then(kToHome, {Tap("More fun"), Tap("Sound mixer")}),
         {Tap("Home", kHome)},
         {"mainScene"},
         {"mainScene"}},
    };
    // The pause menu's back goes one build index down: the game before, or the catalogue from the
    // first; the back key opens the pause menu.
    for (int k = 1; k <= 10; ++k)
        routes.push_back({GameName(k),
                          ToGame(k),
                          {Tap("Pause", 20), Tap("Back", kPauseAct)},
                          {k == 1 ? "UIScene" : GameName(k - 1)},
                          {GameName(k), "Pause Menu"}});
    return routes;
}

class Walk : public test::EngineTest {
protected:
    void SetUp() override { engine->SetBuildScenes(BuildScenes()); }
    void TearDown() override {
        AudioListener::volume = 1.0f;
        engine->time.timeScale = 1.0f;
        test::EngineTest::TearDown();
    }

    void TapAt(float x, float y) {
        TouchDown(0, x, y);
        Step();
        TouchUp(0, x, y);
        Step();
    }
    // Taps the shown interface element `name` at `up` of its height; false when it is not shown.
    bool TapElement(const char* name, float up = 0.5f) {
        GameObject* object = engine->Find(name);
        RectTransform* rect = object ? object->GetComponent<RectTransform>() : nullptr;
        if (!rect) return false;
        const Rect r = rect->ScreenRect();
        TapAt(r.x + r.width * 0.5f, r.y + r.height * up);
        return true;
    }
    // Taps the world button `name` under the menus' camera at 1280 x 720.
    bool TapWorldButton(const char* name) {
        GameObject* object = engine->Find(name);
        if (!object) return false;
        const Vector3 at = object->transform().position();
        TapAt(640.0f + at.x * 100.0f, 360.0f + at.y * 100.0f);
        return true;
    }

    // Does `acts` in order; stops at the first that cannot be done, naming it and the scene.
    void Do(const std::vector<Act>& acts) {
        for (const Act& act : acts) {
            bool done = true;
            switch (act.kind) {
                case Act::Tap: done = TapElement(act.name); break;
                case Act::TapLow: done = TapElement(act.name, 0.8f); break;
                case Act::TapWorld: done = TapWorldButton(act.name); break;
                case Act::TapIfShown: TapElement(act.name); break;
                case Act::BackKey: KeyUp(Key::Escape); break;
                case Act::Reward:
                    done = !ads.second->callbacks.empty();
                    if (done) ads.second->Finish(ShowResult::Finished);
                    break;
            }
            ASSERT_TRUE(done) << "in \"" << engine->activeScene().name << "\": cannot "
                              << (act.kind == Act::Reward ? "finish a video: none was asked for"
                                                          : std::string("tap \"") + act.name + "\": it is not shown");
            Step(act.frames);
        }
    }

    // From the splash: the menu with its consent dialog confirmed (shown only until it has been
    // once), then `path`.
    void Reach(const Route& route, bool freshInstall = true) {
        engine->LoadSceneNow(0);
        ASSERT_EQ(engine->activeScene().name, "Startup");
        Step(60 * 2 + 4);
        ASSERT_EQ(engine->activeScene().name, "Scene1");
        if (freshInstall) {
            ASSERT_TRUE(TapElement("OK")) << "the consent dialog of a fresh install";
        } else {
            ASSERT_EQ(engine->Find("OK"), nullptr) << "the consent dialog shows once";
        }
        Step(2);
        Do(route.path);
        ASSERT_EQ(engine->activeScene().name, route.scene) << "the path from the splash";
    }

    void ExpectLands(const Lands& lands, const char* way) {
        EXPECT_EQ(engine->activeScene().name, lands.scene) << way;
        if (lands.shown) {
            GameObject* shown = engine->Find(lands.shown);
            EXPECT_TRUE(shown && shown->activeInHierarchy()) << way << " shows \"" << lands.shown << "\"";
        }
    }

    test::FakeAds ads{*engine};
};

class SceneGraphWalk : public Walk, public ::testing::WithParamInterface<Route> {};

TEST_P(SceneGraphWalk, ReachedByTapsFromTheSplashWithAWayBack) {
    const Route& route = GetParam();
    Reach(route);
    if (HasFatalFailure()) return;
    EXPECT_GE(engine->FindObjectsOfType<Canvas>().size(), 1u) << "the scene shows its interface";

    if (!route.button.empty()) {
        Do(route.button);
        if (HasFatalFailure()) return;
        ExpectLands(route.buttonLands, "the back button");
        // Back again by the same path, for the back key.
        Reach(route, false);
        if (HasFatalFailure()) return;
    }
    Do({Key(route.keyLands.shown ? 20 : kHome)});
    ExpectLands(route.keyLands, "the back key");
}

INSTANTIATE_TEST_SUITE_P(EveryScene, SceneGraphWalk, ::testing::ValuesIn(Routes()),
                         [](const ::testing::TestParamInfo<Route>& param) {
                             std::string name;
                             for (char c : std::string(param.param.scene))
                                 if (std::isalnum(static_cast<unsigned char>(c))) name += c;
                             return name;
                         });

// The rewards on the way: a mixer sound and a new design behind a finished video, each reached by
// taps; the walk above covers the catalogue's locks.
TEST_F(Walk, RewardedVideosOnTheWayUnlockASoundAndOpenTheDesigner) {
    Reach({"SoundMixer", Then(kToHome, {Tap("More fun"), Tap("Sound mixer")}), {}, {}, {}});
    if (HasFatalFailure()) return;
    EXPECT_EQ(engine->prefs().GetInt("SOUNDUNLOCKED0"), 0);
    Do({Tap("Access"), Reward()});
    if (HasFatalFailure()) return;
    EXPECT_EQ(engine->prefs().GetInt("SOUNDUNLOCKED0"), 1) << "the first sound's video paid";

    Do({Tap("Home", kHome), Tap("Play"), Tap("New Slime"), Tap("Not now")});
    if (HasFatalFailure()) return;
    EXPECT_EQ(engine->activeScene().name, "Scene") << "no video, no designer";
    EXPECT_EQ(engine->Find("New Slime Prompt"), nullptr) << "the prompt closed";
    Do({Tap("New Slime"), Tap("Watch")});
    if (HasFatalFailure()) return;
    EXPECT_EQ(engine->activeScene().name, "Scene") << "the designer opens only when the video pays";
    Do({Reward()});
    if (HasFatalFailure()) return;
    EXPECT_EQ(engine->activeScene().name, "CreateSlime");
}

}  // namespace
}  // namespace squish
