/*
 * Drives Utility's touch helpers with simulated fingers and checks clicks, phases, positions and
 * the overlap query. A test queues touches, calls Step to make them the current frame's input, and
 * then asks Utility, either directly afterwards or through a probe component that asks during the
 * step. Utility keeps its last results in static members, so SetUp puts them back to their launch
 * values before each test. World points are turned into screen pixels with the same scale that the
 * test camera gives.
 */
#include "helpers/utility.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/physics.h"
#include "platform/render.h"
#include "tests/support/harness.h"

namespace squish {
namespace {

// A 2-D menu: an orthographic main camera showing world (0, 0) at the screen's centre
// (640, 360) with 72 px per world unit, and a 2 x 2 button at the world origin.
class UtilityTest : public test::EngineTest {
protected:
    // The camera shows 2 x 5 = 10 world units over 720 px of height, which makes 72 px per unit.
    static constexpr float kPx = 72.0f;  // px per world unit at 1280 x 720

    void SetUp() override {
        // These statics outlive a test. Without the reset, a position measured by one test would
        // be returned in another that expects zero before the first measurement.
        Utility::status = false;
        Utility::touchPhase = TouchPhase::Canceled;
        Utility::vector2D_getPositonVector2 = {};  // as at launch
        GameObject& cam = engine->CreateObject("Main Camera");
        // The main camera is found by this tag; WithoutAMainCameraNothingIsClicked takes it away
        // and leaves the component in place.
        cam.tag = "MainCamera";
        cam.transform().localPosition = {0, 0, -10};
        camera = &cam.AddComponent<Camera>();
        camera->orthographic = true;
        // This is half the visible height, so kPx must change with it.
        camera->orthographicSize = 5.0f;
        button = &AddBox("button", {0, 0});
    }

    BoxCollider2D& AddBox(const char* name, Vector2 at, Vector2 size = {2, 2}) {
        GameObject& o = engine->CreateObject(name);
        o.transform().localPosition = {at.x, at.y, 0};
        auto& box = o.AddComponent<BoxCollider2D>();
        box.size = size;
        return box;
    }
    // Screen px of a world point.
    static Vector2 Px(float x, float y) { return {640.0f + x * kPx, 360.0f + y * kPx}; }
    void Down(int id, Vector2 p) { TouchDown(id, p.x, p.y); }

    Camera* camera = nullptr;
    BoxCollider2D* button = nullptr;
};

// Asks every frame, as the ad tap detector does.
struct TapProbe : Component {
    const Collider2D* target = nullptr;
    // All bits set: by default the layer query leaves no layer out.
    int layer = ~0;
    std::vector<bool> clicks, layerClicks;
    // Adds one entry to each list per frame, so the index of an entry is the frame and the length
    // of a list is the number of frames stepped.
    void Update() override {
        clicks.push_back(Utility::isClicked_2D(target));
        layerClicks.push_back(Utility::isClicked_2Dlayer(target, layer));
    }
};

TEST_F(UtilityTest, AOneFingerTapIsAClickOnTheFrameItBegins) {
    auto& probe = engine->CreateObject("probe").AddComponent<TapProbe>();
    probe.target = button;
    // The button reaches from -1 to 1 on both axes, so 0.9 is just inside it; the touch lands at
    // pixel (704.8, 295.2).
    Down(0, Px(0.9f, -0.9f));
    Step(2);
    TouchUp(0, 0, 0);
    Step();
    // The three entries are the frame where the finger lands, the frame where it rests and the
    // frame where it lifts.
    EXPECT_EQ(probe.clicks, (std::vector<bool>{true, false, false}));
    EXPECT_FALSE(Utility::status);
}

TEST_F(UtilityTest, TapsThatAreNoClicks) {
    auto& probe = engine->CreateObject("probe").AddComponent<TapProbe>();
    probe.target = button;

    // The edge is at 1.0, so this misses by 0.1 units, or 7.2 px.
    Down(0, Px(1.1f, 0));  // beside the button
    Step();
    TouchUp(0, 0, 0);
    // The first frame carries the lifted touch and the second has none, so the next finger starts
    // from an empty screen.
    Step(2);

    Down(0, Px(-3, 0));  // a second finger lands on the button while the first is down
    Step();
    // This touch does begin on the button; it is no click only because another finger is already
    // down.
    Down(1, Px(0, 0));
    Step();
    TouchUp(0, 0, 0);
    TouchUp(1, 0, 0);
    Step(2);

    Down(0, Px(0, 0));  // two fingers at once
    Down(1, Px(0.5f, 0));
    Step();
    EXPECT_EQ(probe.clicks, std::vector<bool>(probe.clicks.size(), false));
    // The steps add up to 1 + 2, 1 + 1 + 2 and 1 frames. Checking the count keeps the comparison
    // above from passing on an empty list.
    EXPECT_EQ(probe.clicks.size(), 8u);
}

TEST_F(UtilityTest, OnlyTheColliderThePointQueryReturnsCounts) {
    // The cover spans x from -0.5 to 1.5, so the touch at x = 0.2 is over both boxes.
    BoxCollider2D& cover = AddBox("cover", {0.5f, 0});  // created later: on top
    cover.gameObject().layer = 8;
    auto& probe = engine->CreateObject("probe").AddComponent<TapProbe>();
    probe.target = button;
    probe.layer = ~(1 << 8);  // the layer query looks past the cover
    Down(0, Px(0.2f, 0));
    Step();
    EXPECT_EQ(probe.clicks, std::vector<bool>{false});
    EXPECT_EQ(probe.layerClicks, std::vector<bool>{true});

    probe.target = &cover;
    probe.layer = 1 << 8;
    // A click counts only on the frame where a touch begins, so the finger has to lift and land
    // again for the new target.
    TouchUp(0, 0, 0);
    Step(2);
    Down(0, Px(0.2f, 0));
    Step();
    EXPECT_TRUE(probe.clicks.back());
    EXPECT_TRUE(probe.layerClicks.back());
    // The touch is still in its first frame, as the probe has just shown, so the mask without
    // layer 8 is what makes this false.
    EXPECT_FALSE(Utility::isClicked_2Dlayer(&cover, 1 << 0));
    EXPECT_FALSE(Utility::isClicked_2D(nullptr));
}

TEST_F(UtilityTest, WithoutAMainCameraNothingIsClicked) {
    camera->gameObject().tag = "Untagged";
    Down(0, Px(0, 0));
    Step();
    EXPECT_FALSE(Utility::isClicked_2D(button));
    EXPECT_EQ(Utility::getPositionVector2(), (Vector2{0, 0}));
}

TEST_F(UtilityTest, PhaseOfAMissingTouchIsCanceled) {
    struct Case {
        // A position in the frame's list of touches, not a finger id: finger 4 is found at index 0
        // because it is the only touch.
        int index;
        TouchPhase expected;
    };
    EXPECT_EQ(Utility::getTouched_Phase2D(0), TouchPhase::Canceled);  // nothing touches the screen
    Down(4, Px(0, 0));
    Step();
    for (const Case& c : {Case{0, TouchPhase::Began}, Case{1, TouchPhase::Canceled}, Case{-1, TouchPhase::Canceled}}) {
        EXPECT_EQ(Utility::getTouched_Phase2D(c.index), c.expected) << c.index;
        // The answer is also kept in the static member, including Canceled for an index below zero
        // or past the end.
        EXPECT_EQ(Utility::touchPhase, c.expected);
    }
    Step();
    EXPECT_EQ(Utility::getTouched_Phase2D(0), TouchPhase::Stationary);
    TouchUp(4, 0, 0);
    Step();
    EXPECT_EQ(Utility::getTouched_Phase2D(0), TouchPhase::Ended);
    // Ended lasts a single frame; after it the touch is gone from the list and index 0 is missing
    // again.
    Step();
    EXPECT_EQ(Utility::getTouched_Phase2D(0), TouchPhase::Canceled);
}

TEST_F(UtilityTest, IsTouchedMeansExactlyOneTouch) {
    EXPECT_FALSE(Utility::isTouched());
    Down(0, Px(0, 0));
    Step();
    EXPECT_TRUE(Utility::isTouched());
    Down(1, Px(1, 0));
    Step();
    EXPECT_FALSE(Utility::isTouched());
}

TEST_F(UtilityTest, PositionIsZeroUntilMeasuredThenTheLastSingleTouch) {
    EXPECT_EQ(Utility::getPositionVector2(), (Vector2{0, 0}));
    Down(0, Px(2, -1));
    Step();
    const Vector2 measured = Utility::getPositionVector2();
    EXPECT_NEAR(measured.x, 2.0f, 1e-5f);
    EXPECT_NEAR(measured.y, -1.0f, 1e-5f);
    // A measurement is stored as well as returned, and the stored value is what later calls fall
    // back on.
    EXPECT_EQ(Utility::vector2D_getPositonVector2, measured);

    Down(1, Px(-4, 3));  // two touches: the kept value
    Step();
    EXPECT_EQ(Utility::getPositionVector2(), measured);
    // Both fingers lift in the same frame, so there is no frame with a single touch that would
    // replace the kept value.
    TouchUp(0, 0, 0);
    TouchUp(1, 0, 0);
    Step(2);
    EXPECT_EQ(Utility::getPositionVector2(), measured);
}

TEST_F(UtilityTest, DeltaPositionIsTheSingleTouchsMovementInPixels) {
    EXPECT_EQ(Utility::getDeltaPositionVector2(), (Vector2{0, 0}));
    TouchDown(0, 100, 100);
    Step();
    TouchMove(0, 110, 96);
    Step();
    // The movement since the previous frame: 110 - 100 = 10 and 96 - 100 = -4, with no conversion
    // to world units.
    EXPECT_EQ(Utility::getDeltaPositionVector2(), (Vector2{10, -4}));
}

// The rectangle is centred on the transform's position with the bounds' half-size.
TEST_F(UtilityTest, OverlapAreaIsCentredOnTheTransformNotTheBounds) {
    // The query rectangle is therefore x 19 to 21 and y -1 to 1. The probe's own box covers x 24
    // to 26, outside it, so the probe does not find itself.
    BoxCollider2D& probe = AddBox("probe", {20, 0});
    probe.offset = {5, 0};  // bounds centre (25, 0), extents (1, 1)
    // Covers 20.8 to 21 by 0.8 to 1, the top right corner of the rectangle, so a smaller half-size
    // would miss it.
    BoxCollider2D& nearPosition = AddBox("near position", {20.9f, 0.9f}, {0.2f, 0.2f});
    AddBox("at bounds centre", {25, 0}, {0.2f, 0.2f});  // newest; inside the bounds only
    EXPECT_EQ(Utility::getCollider2DFromOverlapArea(probe, ~0), &nearPosition);
    nearPosition.gameObject().layer = 3;
    // With layer 3 masked out nothing is left, which shows that the box at the bounds centre is
    // out of reach and was not merely ranked second.
    EXPECT_EQ(Utility::getCollider2DFromOverlapArea(probe, ~(1 << 3)), nullptr);
}

}  // namespace
}  // namespace squish
