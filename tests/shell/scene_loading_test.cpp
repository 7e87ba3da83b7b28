// The splash switch, the keyboard scene loader and the flip-book of loading images.
#include <gtest/gtest.h>

#include <string>

#include "platform/render.h"
#include "platform/ui.h"
#include "shell/loading_label.h"
#include "shell/loading_screen.h"
#include "shell/scene_loader.h"
#include "shell/scene_switch.h"
#include "slimes/player_prefs.h"
#include "tests/support/harness.h"

namespace squish {
namespace {

// Three scenes by index: 0 the one under test, 1 and 2 marked by an object of their name.
class SceneLoading : public test::EngineTest {
protected:
    // The caller supplies only the scene under test. It is loaded at once by index, so its objects
    // exist when Use() returns, but no frame has run yet.
    void Use(std::function<void(Engine&)> first) {
        engine->SetBuildScenes({{"First", std::move(first)},
                                {"One", [](Engine& e) { e.CreateObject("one"); }},
                                {"Two", [](Engine& e) { e.CreateObject("two"); }}});
        engine->LoadSceneNow(0);
    }
};

TEST_F(SceneLoading, SceneSwitchStoresSoundOnThenOpensIndexOneAfterItsTime) {
    // Stored as off before the scene loads, so the 1 found after the first frame must have been
    // written by the switch.
    engine->prefs().SetInt("sounds", 0);
    Use([](Engine& e) { e.CreateObject("switch").AddComponent<SceneSwitch>().time = 2; });
    Step();
    EXPECT_EQ(engine->prefs().GetInt("sounds"), 1) << "sound on at every launch";
    // With the first Step this makes 118 frames, 1.97 s, still short of the two seconds. Four more
    // give 2.03 s.
    Step(60 * 2 - 3);
    EXPECT_EQ(engine->activeScene().name, "First");
    Step(4);
    EXPECT_EQ(engine->activeScene().buildIndex, 1);
    EXPECT_NE(engine->Find("one"), nullptr);
}

TEST_F(SceneLoading, SpaceStartsOneLoadOfItsIndexAfterThreeSeconds) {
    Use([](Engine& e) {
        GameObject& o = e.CreateObject("loader");
        Text& label = o.AddComponent<Text>();
        SceneLoader& loader = o.AddComponent<SceneLoader>();
        loader.scene = 2;
        loader.loadingText = &label;
    });
    Step();
    auto* loader = engine->FindObjectOfType<SceneLoader>();
    EXPECT_FALSE(loader->loadScene) << "nothing before the key";
    // The loader reacts to the release of the key, so no press is simulated.
    KeyUp(Key::Space);
    Step();
    EXPECT_TRUE(loader->loadScene);
    EXPECT_EQ(loader->loadingText->text, "Loading...");
    Step(60);
    KeyUp(Key::Space);  // a second release while the load is pending does nothing
    // 178 frames since the first release, 2.97 s. If the second release had restarted the wait,
    // "First" would still be active after the next eight frames.
    Step(60 * 2 - 3);
    EXPECT_EQ(engine->activeScene().name, "First");
    Step(8);  // the wait ends, then the background load takes its frame
    EXPECT_EQ(engine->activeScene().name, "Two");
    // The loader went with its scene, so the pointer taken earlier must not be used from here on.
    EXPECT_EQ(engine->FindObjectOfType<SceneLoader>(), nullptr);
}

// Alpha rises from 0 to 1 in the first second and falls back in the next, with a period of 2 s. At
// t = 3.25 the phase is 1.25, which gives 2 - 1.25 = 0.75.
TEST(LoadingLabel, PulsesAsATriangleWaveOfGameTime) {
    struct Case {
        float t, alpha;
    };
    for (Case c : {Case{0.0f, 0.0f}, {0.25f, 0.25f}, {1.0f, 1.0f}, {1.5f, 0.5f}, {2.0f, 0.0f}, {3.25f, 0.75f}}) {
        Text label;
        // The starting alpha of 0.9 is none of the expected values, so each case shows that it was
        // overwritten.
        label.color = {0.2f, 0.4f, 0.6f, 0.9f};
        PulseLabel(label, c.t);
        EXPECT_FLOAT_EQ(label.color.a, c.alpha) << "t = " << c.t;
        EXPECT_FLOAT_EQ(label.color.g, 0.4f) << "the colour stays";
    }
}

class FlipBook : public test::EngineTest {
protected:
    LoadingScreen& Make(int images, float changeTime, float speed) {
        GameObject& o = engine->CreateObject("Loading");
        image = &o.AddComponent<Image>();
        LoadingScreen& book = o.AddComponent<LoadingScreen>();
        auto texture = std::make_shared<Texture2D>(4, 4);
        // All sprites use the same texture and rectangle. Shown() tells them apart by pointer, so
        // identical pictures do no harm.
        for (int i = 0; i < images; ++i) book.loadingSprites.push_back(Sprite::Create(texture, Rect{0, 0, 4, 4}));
        book.loadingImage = image;
        book.spriteChanrgeTime = changeTime;
        book.speed = speed;
        return book;
    }
    // Which image shows: its place in the list, -1 for none.
    int Shown(const LoadingScreen& book) const {
        for (size_t i = 0; i < book.loadingSprites.size(); ++i)
            if (image->sprite == book.loadingSprites[i]) return static_cast<int>(i);
        return -1;
    }
    Image* image = nullptr;
};

TEST_F(FlipBook, CyclesThroughItsImagesOnePerChangeTime) {
    LoadingScreen& book = Make(3, 0.5f, 1.0f);
    // A frame of zero length runs the start-up without advancing the timer, so the periods below
    // begin at exactly zero.
    Step(1, 0.0f);  // start-up
    std::vector<int> seen;
    for (int half = 0; half < 5; ++half) {
        Step(4, 0.125f);
        seen.push_back(Shown(book));
    }
    // Image 0 appears after the first half second and not at the start; after image 2 the list
    // wraps round.
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 0, 1}));
    EXPECT_EQ(book.length, 3);
}

TEST_F(FlipBook, SpeedScalesTheTimer) {
    LoadingScreen& book = Make(2, 0.5f, 2.0f);
    Step(1, 0.0f);
    // At speed 2, two frames of 0.125 s count as 0.5 s, one full change time.
    Step(2, 0.125f);  // 0.25 s at speed 2
    EXPECT_EQ(Shown(book), 0);
    Step(2, 0.125f);
    EXPECT_EQ(Shown(book), 1);
}

TEST_F(FlipBook, AnEmptyListStaysStillWithOneErrorLine) {
    LoadingScreen& book = Make(0, 0.1f, 1.0f);
    // 30 frames are 0.5 s, five change times, yet the error is logged once and not at each of
    // them.
    Step(30);
    EXPECT_EQ(book.count, 0);
    EXPECT_EQ(image->sprite, nullptr);
    ASSERT_EQ(Log::Errors().size(), 1u);
    EXPECT_NE(Log::Errors()[0].find("Loading"), std::string::npos) << "names the object";
}

}  // namespace
}  // namespace squish
