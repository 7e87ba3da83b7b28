#include "ads/clicked_detactor_ads.h"

#include <gtest/gtest.h>

#include <ostream>

#include "platform/physics.h"
#include "platform/render.h"
#include "tests/support/harness.h"

namespace squish {
namespace {

// Publishes the operation a menu button names, and counts its runs in the fixture.
struct SoundSwitch : Component {
    int* runs = nullptr;
    void Enable_Sound() { ++*runs; }
    std::span<const Operation> Operations() const override {
        static constexpr Operation kOps[] = {SQUISH_OP(SoundSwitch, Enable_Sound)};
        return kOps;
    }
};

// A 2-D menu: an orthographic main camera with world (0, 0) at the screen's centre (640, 360),
// 72 px per world unit, and a button (a 2 x 2 box at the origin) whose detector sends
// "Enable_Sound" to the object "Sound".
class TapDetector : public test::EngineTest {
protected:
    static constexpr float kPx = 72.0f;

    void SetUp() override {
        GameObject& cam = engine->CreateObject("Main Camera");
        cam.tag = "MainCamera";
        cam.transform().localPosition = {0, 0, -10};
        Camera& camera = cam.AddComponent<Camera>();
        camera.orthographic = true;
        camera.orthographicSize = 5.0f;
        target = &engine->CreateObject("Sound").AddComponent<SoundSwitch>();
        target->runs = &runs;
        GameObject& button = engine->CreateObject("Sound Button");
        button.AddComponent<BoxCollider2D>().size = {2, 2};
        detector = &button.AddComponent<ClickedDetactorAds>();
        detector->TragetObject = &target->gameObject();
        detector->SendMessageToTraget = "Enable_Sound";
    }
    static Vector2 Px(float x, float y) { return {640.0f + x * kPx, 360.0f + y * kPx}; }
    void Tap(int id, Vector2 p) { TouchDown(id, p.x, p.y); }
    void LiftAll() {
        for (int id = 0; id < 2; ++id) TouchUp(id, 0, 0);
        Step(2);
    }

    int runs = 0;  // of Enable_Sound on the target
    SoundSwitch* target = nullptr;
    ClickedDetactorAds* detector = nullptr;
};

TEST_F(TapDetector, ATapOnTheColliderSendsTheMessageOnceOnTheFrameItBegins) {
    Tap(0, Px(0.9f, 0.9f));
    Step();
    EXPECT_EQ(runs, 1);
    Step(3);  // the finger rests: no more taps
    EXPECT_EQ(runs, 1);
    LiftAll();
    Tap(0, Px(-0.5f, 0));
    Step();
    EXPECT_EQ(runs, 2);
}

TEST_F(TapDetector, TheMessageChangedAtRunTimeIsTheOneSent) {
    detector->SendMessageToTraget = "Disable_Sound";  // nothing publishes it: nothing runs
    Tap(0, Px(0, 0));
    Step();
    EXPECT_EQ(runs, 0);
    EXPECT_TRUE(Log::Errors().empty());
    LiftAll();
    detector->SendMessageToTraget = "Enable_Sound";
    Tap(0, Px(0, 0));
    Step();
    EXPECT_EQ(runs, 1);
}

// Taps that send nothing; each case changes one thing from the tap that does.
struct NoTapCase {
    const char* name;
    bool noTarget = false;     // TragetObject never set
    bool targetGone = false;   // the target object destroyed: the reference reads as none
    bool switchedOff = false;  // the detector's enabled flag off
    int fingers = 1;           // fingers landing together on the button
    float x = 0.0f;            // world x of the tap (the button spans -1 .. 1)
};
void PrintTo(const NoTapCase& c, std::ostream* os) { *os << c.name; }

class TapDetectorNoTap : public TapDetector, public ::testing::WithParamInterface<NoTapCase> {};

TEST_P(TapDetectorNoTap, SendsNothing) {
    const NoTapCase& c = GetParam();
    if (c.noTarget) detector->TragetObject = nullptr;
    if (c.targetGone) {
        engine->Destroy(target->gameObject());
        Step();
    }
    if (c.switchedOff) detector->SetEnabled(false);
    for (int id = 0; id < c.fingers; ++id) Tap(id, Px(c.x + 0.2f * static_cast<float>(id), 0));
    Step(2);
    EXPECT_EQ(runs, 0);
    EXPECT_TRUE(Log::Errors().empty());
}

INSTANTIATE_TEST_SUITE_P(Taps, TapDetectorNoTap,
                         ::testing::Values(NoTapCase{.name = "NoTarget", .noTarget = true},
                                           NoTapCase{.name = "TargetDestroyed", .targetGone = true},
                                           NoTapCase{.name = "DetectorSwitchedOff", .switchedOff = true},
                                           NoTapCase{.name = "TwoFingersAtOnce", .fingers = 2},
                                           NoTapCase{.name = "BesideTheCollider", .x = 1.1f}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(TapDetector, SwitchedBackOnItTakesTapsAgain) {
    detector->SetEnabled(false);
    Tap(0, Px(0, 0));
    Step();
    LiftAll();
    detector->SetEnabled(true);
    Tap(0, Px(0, 0));
    Step();
    EXPECT_EQ(runs, 1);
}

TEST_F(TapDetector, GivesItsObjectABoxColliderOnFirstActivationWhenItHasNone) {
    GameObject& bare = engine->CreateObject("Bare Button");
    bare.SetActive(false);
    auto& bareDetector = bare.AddComponent<ClickedDetactorAds>();
    bareDetector.TragetObject = &target->gameObject();
    bareDetector.SendMessageToTraget = "Enable_Sound";
    bare.transform().localPosition = {3, 0, 0};
    EXPECT_EQ(bare.GetComponent<BoxCollider2D>(), nullptr) << "not before the object is active";
    bare.SetActive(true);
    ASSERT_EQ(bare.GetComponents<BoxCollider2D>().size(), 1u);
    EXPECT_EQ(bare.GetComponent<BoxCollider2D>()->size, (Vector2{1, 1})) << "the collider's own default size";

    // The button that had one keeps it alone, switched off and on again.
    detector->SetEnabled(false);
    detector->SetEnabled(true);
    EXPECT_EQ(detector->gameObject().GetComponents<BoxCollider2D>().size(), 1u);

    Tap(0, Px(3.4f, 0.4f));
    Step();
    EXPECT_EQ(runs, 1);
}

}  // namespace
}  // namespace squish
