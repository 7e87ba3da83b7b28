// The settings button's tweened panel, the blinking picture, the pop-up closer and auto-hide.
#include <gtest/gtest.h>

#include "ads/watch_video.h"
#include "platform/audio.h"
#include "platform/render.h"
#include "platform/tween.h"
#include "platform/ui.h"
#include "shell/auto_hide.h"
#include "shell/hide_panel.h"
#include "shell/settings_button.h"
#include "shell/toggle_sprite.h"
#include "tests/support/harness.h"

namespace squish {
namespace {

// ---- SettingsButton ----------------------------------------------------------------------------

class Settings : public test::EngineTest {
protected:
    // The tree is Canvas, Panel, Background, Buttons, with the gear beside the background inside
    // the same 170 x 170 panel. The background starts inactive so that opening has something to
    // show, and the closing Step gives the button its first frame before a test touches it.
    void SetUp() override {
        Build([&](Engine& e) {
            GameObject& canvas = e.CreateObject("Canvas");
            canvas.AddComponent<Canvas>();
            GameObject& panel = e.CreateObject("Panel", &canvas.transform());
            rect = &RectTransform::Of(panel);
            rect->sizeDelta = {170, 170};
            background = &e.CreateObject("Background", &panel.transform());
            group = &e.CreateObject("Buttons", &background->transform()).AddComponent<CanvasGroup>();
            background->SetActive(false);
            GameObject& gear = e.CreateObject("Gear", &panel.transform());
            RectTransform::Of(gear).sizeDelta = {170, 170};
            gear.AddComponent<Image>();
            button = &gear.AddComponent<SettingsButton>();
            button->panelBackground = background;
            button->panelRectTransform = rect;
            button->buttonsCanvasGroup = group;
        });
        Step();
    }
    // A click on the gear as the pointer gives it (down and up over it).
    void Click() {
        // Press and release share one point but fall in separate frames. The second Step already
        // processes the release, so when Click returns the button has reacted and its tween has
        // begun.
        const Vector2 at = button->rectTransform()->ScreenPivot();
        TouchDown(0, at.x, at.y);
        Step();
        TouchUp(0, at.x, at.y);
        Step();
    }

    RectTransform* rect = nullptr;
    GameObject* background = nullptr;
    CanvasGroup* group = nullptr;
    SettingsButton* button = nullptr;
};

// Frames here are 1/60 s. Opening takes 0.2 s of growth plus 0.1 s of fading the buttons in, the
// three tenths of the name, while closing is over after a single tenth. The panel widens from 170
// to 417 and keeps its height.
TEST_F(Settings, OpensInThreeTenthsAndClosesInOneTenth) {
    EXPECT_EQ(button->openedSize, (Vector3{417, 170, 0})) << "taken at creation";
    Click();
    EXPECT_TRUE(background->activeSelf());
    EXPECT_TRUE(button->isOpening);
    EXPECT_FLOAT_EQ(group->alpha, 0.0f) << "buttons hidden while the panel grows";
    Step(12);  // 0.2 s after the click the panel is full size and the buttons fade in
    EXPECT_TRUE(button->IsOpened());
    EXPECT_FALSE(button->isOpening);
    EXPECT_EQ(rect->sizeDelta, (Vector2{417, 170}));
    // Seven frames are about 0.117 s, one frame more than the 0.1 s fade needs. IsOpened() is
    // already true before this, so it reports the size of the panel and not the end of the fade.
    Step(7);
    EXPECT_FLOAT_EQ(group->alpha, 1.0f);

    Click();
    // Six frames make 0.1 s, by which time the width, the alpha and the background must all be
    // back at their closed state.
    Step(6);
    EXPECT_FALSE(button->IsOpened());
    EXPECT_FALSE(background->activeSelf());
    EXPECT_EQ(rect->sizeDelta, (Vector2{170, 170}));
    EXPECT_FLOAT_EQ(group->alpha, 0.0f);
}

// If the second click counted as a close, or restarted the growth, the panel would not settle at
// 417 wide. The 20 frames at the end are 0.33 s, longer than a whole opening, so the state checked
// is the final one.
TEST_F(Settings, AClickDuringTheGrowthIsIgnoredAndThePanelEndsOpen) {
    Click();
    Step(2);
    Click();  // during the 0.2 s growth
    Step(20);
    EXPECT_TRUE(button->IsOpened());
    EXPECT_TRUE(background->activeSelf());
    EXPECT_EQ(rect->sizeDelta, (Vector2{417, 170}));
}

// Calls the methods directly, without the pointer. A second Open() that started another tween
// would replace the id in openCase and raise the running count to two, so both are checked. The
// count also shows that the early Close() left no tween behind.
TEST_F(Settings, OpenAndCloseDoNothingOutOfTurn) {
    button->Close();  // not open
    EXPECT_FALSE(button->isOpening);
    button->Open();
    const TweenId first = button->openCase;
    button->Open();  // already opening
    EXPECT_EQ(button->openCase, first);
    EXPECT_EQ(engine->GetSystem<Tweener>().runningCount(), 1);
}

// ---- Toggle_Sprite -----------------------------------------------------------------------------

class Blink : public test::EngineTest {
protected:
    // Sets exactly one of renderer and image, which Shown() relies on to choose where to look. The
    // object is active again on return, so the first wait is already counting from here.
    Toggle_Sprite& Make(bool spriteRenderer) {
        GameObject& o = engine->CreateObject("Blinker");
        o.SetActive(false);  // set up first: it starts when shown
        if (spriteRenderer)
            renderer = &o.AddComponent<SpriteRenderer>();
        else
            image = &o.AddComponent<Image>();
        sound = &o.AddComponent<AudioSource>();
        sound->playOnAwake = false;
        sound->clip = AudioClip::Create("tick", std::vector<float>(48000 * 3, 0.1f));
        // Both sprites are cut from one texture. The tests compare the shared pointers and not the
        // pixels, so all that matters is that they are two separate objects.
        auto texture = std::make_shared<Texture2D>(4, 4);
        pictures = {Sprite::Create(texture, Rect{0, 0, 2, 2}), Sprite::Create(texture, Rect{2, 2, 2, 2})};
        Toggle_Sprite& t = o.AddComponent<Toggle_Sprite>();
        t.spritesToToggle = pictures;
        o.SetActive(true);
        return t;
    }
    // Needs Make() first: with neither target set, image is null and would be dereferenced.
    [[nodiscard]] std::shared_ptr<Sprite> Shown() const { return renderer ? renderer->sprite : image->sprite; }

    SpriteRenderer* renderer = nullptr;
    Image* image = nullptr;
    AudioSource* sound = nullptr;
    std::vector<std::shared_ptr<Sprite>> pictures;
};

// Four quarter-second frames make one period. The first change goes to pictures[1] in silence, the
// next returns to pictures[0] with the sound, and the cycle then repeats.
TEST_F(Blink, AlternatesEverySecondAndPlaysItsSoundOnTheWayBack) {
    Make(true);
    Step(4, 0.25f);  // 1 s
    EXPECT_EQ(Shown(), pictures[1]);
    EXPECT_FALSE(sound->isPlaying());
    Step(4, 0.25f);  // 2 s
    EXPECT_EQ(Shown(), pictures[0]);
    EXPECT_TRUE(sound->isPlaying());
    Step(4, 0.25f);  // 3 s
    EXPECT_EQ(Shown(), pictures[1]);
}

TEST_F(Blink, WorksOnAnInterfaceImageAndRestartsWhenShownAgain) {
    Toggle_Sprite& t = Make(false);
    // Three frames are 0.75 s, a quarter second short of the first change. No sprite is set yet,
    // since the component leaves the image alone until its first change.
    Step(3, 0.25f);
    t.gameObject().SetActive(false);  // hidden before the first change: the routine ends
    // Two seconds pass while hidden, enough for two changes if the routine had survived.
    Step(8, 0.25f);
    EXPECT_EQ(Shown(), nullptr);
    t.gameObject().SetActive(true);
    // Another 0.75 s. Had the earlier wait been resumed with its remaining 0.25 s, the first of
    // these frames would already have changed the picture.
    Step(3, 0.25f);
    EXPECT_EQ(Shown(), nullptr) << "a fresh wait from the showing";
    Step(1, 0.25f);
    EXPECT_EQ(Shown(), pictures[1]);
}

TEST_F(Blink, RandomTimingDrawsWithinItsRangeEachShowing) {
    Toggle_Sprite& t = Make(true);
    // Hidden again before the range is set, because the time is drawn at the moment of showing and
    // the showing in Make() came before these values.
    t.gameObject().SetActive(false);
    t.onOffRandomly = true;
    t.minRange = 0.5f;
    t.maxRange = 0.75f;
    // The drawn time is read right after SetActive(true) with no frame in between, so the draw has
    // to happen during the activation itself. Twenty draws make a value outside the range likely
    // to be noticed.
    for (int i = 0; i < 20; ++i) {
        t.gameObject().SetActive(true);
        EXPECT_GE(t.onOffAfterTime, 0.5f);
        EXPECT_LE(t.onOffAfterTime, 0.75f);
        t.gameObject().SetActive(false);
    }
}

TEST_F(Blink, OnePictureIsAnErrorAndNothingBlinks) {
    // Built by hand because Make() supplies two pictures, and one is too few to alternate. Eight
    // frames of 0.5 s cover four of the usual periods, and the log line must name the object so
    // that a maintainer can find it.
    GameObject& o = engine->CreateObject("Lonely");
    o.SetActive(false);
    auto& r = o.AddComponent<SpriteRenderer>();
    o.AddComponent<Toggle_Sprite>().spritesToToggle = {nullptr};
    o.SetActive(true);
    Step(8, 0.5f);
    EXPECT_EQ(r.sprite, nullptr);
    EXPECT_TRUE(Log::Contains("Lonely"));
}

// ---- HidePanel -----------------------------------------------------------------------------------

class PopUp : public test::EngineTest {
protected:
    // The camera starts at x = 50 and the canvas children start inactive, so each thing the closer
    // restores differs visibly from its state before closing.
    void SetUp() override {
        GameObject& cam = engine->CreateObject("Main Camera");
        cam.tag = "MainCamera";
        cam.AddComponent<Camera>();
        cam.transform().localPosition = {50, 0, -10};  // away at the pop-up
        GameObject& canvas = engine->CreateObject("GameCanvas");
        for (const char* name : {"A", "B"}) engine->CreateObject(name, &canvas.transform()).SetActive(false);
        popup = &engine->CreateObject("PopUp");
        closer = &popup->AddComponent<HidePanel>();
        WatchVideo::initialCamerPosition = {0, 1, -10};
    }
    // Both values are static members of WatchVideo and would carry over into the next test, so
    // they are reset here.
    void TearDown() override {
        WatchVideo::nameOfCanvas = "none";
        WatchVideo::initialCamerPosition = {};
        test::EngineTest::TearDown();
    }
    GameObject* popup = nullptr;
    HidePanel* closer = nullptr;
};

// Frames of 0.03 s step around the 0.2 s limit without landing on it: six give 0.18 s, eight give
// 0.24 s.
TEST_F(PopUp, ClosesAfterAFifthOfASecondAndGivesTheGameViewBack) {
    WatchVideo::nameOfCanvas = "GameCanvas";
    closer->PanelOff();
    Step(6, 0.03f);  // 0.18 s
    EXPECT_TRUE(popup->activeSelf());
    Step(2, 0.03f);
    EXPECT_FALSE(popup->activeSelf());
    EXPECT_EQ(Camera::main()->transform().position(), (Vector3{0, 1, -10}));
    Transform& canvas = engine->Find("GameCanvas")->transform();
    EXPECT_TRUE(canvas.GetChild(0).gameObject().activeSelf());
    EXPECT_TRUE(canvas.GetChild(1).gameObject().activeSelf());
}

// The name "none" stands for no canvas. The pop-up still hides and the camera still moves back,
// but the canvas children, inactive since SetUp, must stay inactive.
TEST_F(PopUp, WithNoCanvasNamedItTouchesNoCanvas) {
    WatchVideo::nameOfCanvas = "none";
    closer->PanelOff();
    Step(10, 0.03f);
    EXPECT_FALSE(popup->activeSelf());
    EXPECT_EQ(Camera::main()->transform().position(), (Vector3{0, 1, -10}));
    EXPECT_FALSE(engine->Find("GameCanvas")->transform().GetChild(0).gameObject().activeSelf());
}

// ---- AutoHide ------------------------------------------------------------------------------------

TEST_F(Blink, AutoHideWaitsAFullTimeAfterEachShowing) {
    // Borrows the Blink fixture only for its engine; Make() is not called.
    GameObject& toast = engine->CreateObject("Toast");
    toast.AddComponent<AutoHide>().waitTime = 2.0f;
    Step(4, 0.25f);
    toast.SetActive(false);  // hidden after 1 s
    toast.SetActive(true);
    // If the first second still counted, the total would be 2.75 s and the toast would be gone by
    // now. The eighth frame then completes exactly 2 s from the second showing.
    Step(7, 0.25f);  // 1.75 s after the second showing
    EXPECT_TRUE(toast.activeSelf());
    Step(1, 0.25f);
    EXPECT_FALSE(toast.activeSelf());
}

}  // namespace
}  // namespace squish
