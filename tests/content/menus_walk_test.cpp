// A player's first walk by taps through the engine's input: the splash switches to the menu with
// sound on, the consent dialog is confirmed, the sound is switched off and on, play opens the
// home screen, and the jelly slime tile opens the jelly scene; every step where the game says.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/build.h"
#include "platform/audio.h"
#include "platform/ui.h"
#include "shell/gdpr.h"
#include "simulation/jellyfier.h"
#include "tests/ads/fake_networks.h"
#include "tests/support/harness.h"

namespace squish {
namespace {

class FirstWalk : public test::EngineTest {
protected:
    void SetUp() override { engine->SetBuildScenes(BuildScenes()); }
    void TearDown() override {
        AudioListener::volume = 1.0f;
        test::EngineTest::TearDown();
    }
    void TapAt(float x, float y) {
        TouchDown(0, x, y);
        Step();
        TouchUp(0, x, y);
        Step();
    }
    // The centre of the interface element named `name` (it must be shown).
    void TapElement(const char* name) {
        GameObject* object = engine->Find(name);
        ASSERT_NE(object, nullptr) << name << " is shown";
        const Rect r = object->GetComponent<RectTransform>()->ScreenRect();
        TapAt(r.x + r.width * 0.5f, r.y + r.height * 0.5f);
    }
    // The world tap button named `name`, under the menus' camera at 1280 x 720.
    void TapWorld(const char* name) {
        GameObject* object = engine->Find(name);
        ASSERT_NE(object, nullptr) << name;
        const Vector3 at = object->transform().position();
        TapAt(640.0f + at.x * 100.0f, 360.0f + at.y * 100.0f);
    }

    test::FakeAds ads{*engine};
};

TEST_F(FirstWalk, FromTheSplashThroughMenuAndHomeToTheJellySlime) {
    engine->prefs().SetInt("sounds", 0);  // a sound switched off in an earlier run
    engine->LoadSceneNow(0);
    EXPECT_EQ(engine->activeScene().name, "Startup");
    Step(60 * 2 + 2);
    ASSERT_EQ(engine->activeScene().buildIndex, 1) << "the splash opens the menu after its two seconds";
    EXPECT_EQ(engine->prefs().GetInt("sounds"), 1);
    Step();
    EXPECT_EQ(AudioListener::volume.load(), 1.0f) << "the menu hears the splash's sound on";

    ASSERT_NE(engine->FindObjectOfType<GDPR>(), nullptr) << "the consent dialog on a fresh install";
    TapElement("OK");
    Step();
    EXPECT_EQ(engine->FindObjectOfType<GDPR>(true), nullptr);
    EXPECT_EQ(engine->prefs().GetInt("GDPR"), 1);

    TapWorld("Sound");
    EXPECT_EQ(AudioListener::volume.load(), 0.0f);
    TapWorld("Sound");
    EXPECT_EQ(AudioListener::volume.load(), 1.0f);

    TapWorld("Play");
    Step(62);
    ASSERT_EQ(engine->activeScene().name, "mainScene");
    Step(14);  // the slime list shows after 0.2 s
    ads.analytics->events.clear();
    TapElement("Jelly slime");
    Step();
    EXPECT_EQ(engine->activeScene().name, "SampleScene");
    EXPECT_NE(engine->FindObjectOfType<Jellyfier>(), nullptr);
    // The home screen's two events, then the jelly scene's own start-up.
    ASSERT_GE(ads.analytics->events.size(), 2u);
    EXPECT_EQ(std::vector<std::string>(ads.analytics->events.begin(), ads.analytics->events.begin() + 2),
              (std::vector<std::string>{"ChooseCustomizeSlime_ShowInt", "GoBackHomeFromCreateSlime"}));
    EXPECT_TRUE(engine->input.multiTouchEnabled);
}

TEST_F(FirstWalk, TheBackKeyLeavesTheHomeScreenAndTheCatalogue) {
    struct Case {
        const char* scene;
        const char* back;
    };
    for (Case c : {Case{"mainScene", "Scene1"}, Case{"UIScene", "SampleScene"}}) {
        engine->LoadSceneNow(c.scene);
        Step(2);
        KeyUp(Key::Escape);
        Step();
        EXPECT_EQ(engine->activeScene().name, c.back) << c.scene;
    }
}

}  // namespace
}  // namespace squish
