/*
 * Checks how a scrollbar turns pointer positions into a value between 0 and 1 and places its
 * handle to match. The handle takes up the bar's size as a share of the track, and the value says
 * how far it has moved along the rest. The tests queue input, step a frame, then compare value,
 * handle rectangle and recorded events.
 */
#include "platform/ui/scrollbar.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/platform/ui/ui_test_fixture.h"

namespace squish {
namespace {

using test::At;
using test::ExpectRect;
using test::UiTest;

TEST_F(UiTest, ScrollbarDragMovesItsHandleAndFires) {
    Canvas& canvas = MakeCanvas();
    Scrollbar& bar = Make<Scrollbar>("bar", canvas, At(0, 0, 200, 20));
    bar.gameObject().AddComponent<Image>();
    Image& handle = Make("handle", bar, {{0, 0}, {0, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    bar.handleRect = handle.rectTransform();
    bar.SetSize(0.25f);
    std::vector<float> changes;
    bar.onValueChanged.AddListener([&](float v) { changes.push_back(v); });
    ExpectRect(handle.rectTransform()->ScreenRect(), 0, 0, 50, 20);

    // The 50 px handle leaves 200 - 50 = 150 px of travel. Centred on 100 its left edge is at 75,
    // and 75 / 150 = 0.5.
    MouseDown(100, 10);  // the track's middle: the handle centres there
    Step();
    EXPECT_FLOAT_EQ(bar.value(), 0.5f);
    ExpectRect(handle.rectTransform()->ScreenRect(), 75, 0, 50, 20);
    MouseMove(500, 10);
    Step();
    EXPECT_FLOAT_EQ(bar.value(), 1.0f);
    MouseUp(500, 10);
    Step();
    EXPECT_EQ(changes, (std::vector<float>{0.5f, 1.0f}));

    bar.numberOfSteps = 3;
    // Three steps allow 0, 0.5 and 1, and 0.3 lies nearest to 0.5.
    bar.SetValue(0.3f);
    EXPECT_FLOAT_EQ(bar.value(), 0.5f);
}

TEST_F(UiTest, ScrollbarWhoseHandleFillsTheTrackDoesNotMove) {
    // All of a view's content in sight: the handle covers the track and has nowhere to go.
    Canvas& canvas = MakeCanvas();
    Scrollbar& bar = Make<Scrollbar>("bar", canvas, At(0, 0, 200, 20));
    bar.gameObject().AddComponent<Image>();
    Image& handle = Make("handle", bar, {{0, 0}, {0, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    bar.handleRect = handle.rectTransform();
    bar.SetSize(1.0f);
    bar.SetValue(0.3f);
    std::vector<float> changes;
    // Listens only after the value is set up, so any recorded event would come from the pointer.
    bar.onValueChanged.AddListener([&](float v) { changes.push_back(v); });

    // Travel is 200 - 200 = 0, so a pointer position cannot be turned into a value, and 0.3 has to
    // survive the press and all three moves.
    MouseDown(150, 10);
    Step();
    for (float x : {190.0f, 10.0f, 500.0f}) {
        MouseMove(x, 10);
        Step();
    }
    MouseUp(500, 10);
    Step();
    EXPECT_FLOAT_EQ(bar.value(), 0.3f);
    EXPECT_TRUE(changes.empty());
    ExpectRect(handle.rectTransform()->ScreenRect(), 0, 0, 200, 20);
}

}  // namespace
}  // namespace squish
