/*
 * Follows a button through presses, releases and taps to settle when it counts as clicked. A
 * watcher component reads the same raw input during the frames, which shows that the interface
 * reacts to the pointer without hiding it from game code. Input is queued, then a Step delivers
 * it.
 */
#include "platform/ui/selectable.h"

#include <gtest/gtest.h>

#include "tests/platform/ui/ui_test_fixture.h"

namespace squish {
namespace {

using test::At;
using test::UiTest;

// Records what the game sees of raw input while the interface handles the same pointer.
class InputWatcher : public Component {
public:
    // Running totals over all frames, so a press reported in two frames would show up as an extra
    // count.
    int downs = 0, ups = 0, touchBegins = 0;
    void Update() override {
        downs += engine().input.GetMouseButtonDown(0) ? 1 : 0;
        ups += engine().input.GetMouseButtonUp(0) ? 1 : 0;
        for (const Touch& t : engine().input.touches()) touchBegins += t.phase == TouchPhase::Began ? 1 : 0;
    }
};

TEST_F(UiTest, ButtonClicksOnlyWhenPressedAndReleasedOnIt) {
    Canvas& canvas = MakeCanvas();
    Button& button = Make<Button>("button", canvas, At(100, 100, 100, 50));
    button.gameObject().AddComponent<Image>();
    int clicks = 0;
    button.onClick.AddListener([&] { ++clicks; });
    InputWatcher& watcher = engine->CreateObject("watcher").AddComponent<InputWatcher>();

    // One pointer gesture and the clicks it should give. The button covers x 100 to 200 and y 100
    // to 150.
    struct Case {
        const char* what;
        Vector2 down, up;
        int clicks;
    };
    for (const Case& c :
         {Case{"down and up on it", {120, 120}, {180, 140}, 1}, Case{"up outside", {120, 120}, {300, 300}, 0},
          Case{"down outside, up on it", {300, 300}, {120, 120}, 0}}) {
        SCOPED_TRACE(c.what);
        clicks = 0;
        MouseDown(c.down.x, c.down.y);
        Step();
        EXPECT_TRUE(button.isPressed() == (c.down.x < 200));
        // Moves in a frame of its own while the button is held, so the release happens at the new
        // place.
        MouseMove(c.up.x, c.up.y);
        Step();
        EXPECT_EQ(clicks, 0) << "no click before the release";
        MouseUp(c.up.x, c.up.y);
        Step();
        EXPECT_EQ(clicks, c.clicks);
        EXPECT_FALSE(button.isPressed());
    }
    EXPECT_EQ(watcher.downs, 3) << "the interface swallows no press";
    EXPECT_EQ(watcher.ups, 3);

    clicks = 0;
    TouchDown(3, 150, 120);
    Step();
    TouchUp(3, 150, 120);
    Step();
    EXPECT_EQ(clicks, 1) << "a tap clicks";
    EXPECT_EQ(watcher.touchBegins, 1);
    // One more frame gives a late mirrored mouse release the chance to show up as a second click.
    Step();
    EXPECT_EQ(clicks, 1) << "the mouse button that mirrors the touch does not click again";

    button.interactable = false;
    Click(150, 120);
    EXPECT_EQ(clicks, 1);
    button.interactable = true;
    // Press fires the listeners without a pointer, taking the count from 1 to 2.
    button.Press();
    EXPECT_EQ(clicks, 2);
}

}  // namespace
}  // namespace squish
