/*
 * Exercises a slider through the pointer and through its setters, recording the change events in a
 * list. A pointer position becomes a share of the slider's length, is clamped, and is scaled to
 * the range 0 to 10. The fixture has no handle or fill, so a press maps straight to a value; one
 * test adds both to check how they are placed and grabbed.
 */
#include "platform/ui/slider.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/platform/ui/ui_test_fixture.h"

namespace squish {
namespace {

using test::At;
using test::ExpectRect;
using test::UiTest;

// The slider covers x 100 to 300, so 20 px along it is worth one unit of value. The list holds the
// events in the order they were fired.
class SliderTest : public UiTest {
protected:
    void SetUp() override {
        Canvas& canvas = MakeCanvas();
        slider = &Make<Slider>("slider", canvas, At(100, 100, 200, 20));
        slider->gameObject().AddComponent<Image>();
        slider->maxValue = 10.0f;
        slider->onValueChanged.AddListener([this](float v) { changes.push_back(v); });
    }
    Slider* slider = nullptr;
    std::vector<float> changes;
};

TEST_F(SliderTest, DragSetsTheValueAndFiresWithIt) {
    MouseDown(150, 110);  // a quarter along
    Step();
    EXPECT_FLOAT_EQ(slider->value(), 2.5f);
    MouseMove(250, 140);  // off the slider vertically still drags
    Step();
    EXPECT_FLOAT_EQ(slider->value(), 7.5f);
    MouseMove(900, 110);
    Step();
    EXPECT_FLOAT_EQ(slider->value(), 10.0f) << "clamped at the end";
    // Moves while already clamped at 10: the value stays the same, so no event may follow.
    MouseMove(900, 300);
    Step();
    MouseUp(900, 300);
    Step();
    MouseMove(100, 110);
    Step();
    EXPECT_EQ(changes, (std::vector<float>{2.5f, 7.5f, 10.0f})) << "one event per change, none after release";
}

TEST_F(SliderTest, SetValueNotifiesOnChangeAndWithoutNotifyDoesNot) {
    slider->SetValue(4.0f);
    slider->SetValue(4.0f);  // unchanged: no event
    // Clamped to the maximum, so the event carries 10 and not 40.
    slider->SetValue(40.0f);
    slider->SetValueWithoutNotify(6.0f);
    EXPECT_FLOAT_EQ(slider->value(), 6.0f);
    EXPECT_EQ(changes, (std::vector<float>{4.0f, 10.0f}));
    slider->SetNormalizedValue(0.5f);
    EXPECT_FLOAT_EQ(slider->value(), 5.0f);
    EXPECT_FLOAT_EQ(slider->normalizedValue(), 0.5f);
}

// At x 160 the pointer is 60 / 200 = 0.3 along, which gives 3, or 7 from the right. At 163 the raw
// value is 3.15 and whole numbers make it 3. On the vertical slider y 150 is a quarter up, giving
// 2.5 or 7.5.
TEST_F(SliderTest, DirectionsAndWholeNumbers) {
    struct Case {
        SliderDirection direction;
        Vector2 size;
        Vector2 press;
        bool whole;
        float expected;
    };
    for (const Case& c : {Case{SliderDirection::LeftToRight, {200, 20}, {160, 110}, false, 3.0f},
                          Case{SliderDirection::RightToLeft, {200, 20}, {160, 110}, false, 7.0f},
                          Case{SliderDirection::LeftToRight, {200, 20}, {163, 110}, true, 3.0f},
                          Case{SliderDirection::BottomToTop, {20, 200}, {110, 150}, false, 2.5f},
                          Case{SliderDirection::TopToBottom, {20, 200}, {110, 150}, false, 7.5f}}) {
        SCOPED_TRACE(static_cast<int>(c.direction));
        slider->direction = c.direction;
        slider->wholeNumbers = c.whole;
        // The pivot is the lower-left corner, so resizing keeps that corner at (100, 100) and the
        // press points stay valid.
        slider->rectTransform()->sizeDelta = c.size;
        slider->SetValueWithoutNotify(0.0f);
        Click(c.press.x, c.press.y);
        EXPECT_FLOAT_EQ(slider->value(), c.expected);
    }
}

TEST_F(SliderTest, HandleKeepsItsGrabOffsetAndFillFollows) {
    // The usual build: fill area and handle slide area as children, each with one child.
    Image& fillArea = Make("fillArea", *slider, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    Image& fill = Make("fill", fillArea, {{0, 0}, {0, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    Image& area = Make("handleArea", *slider, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    Image& handle = Make("handle", area, {{0, 0}, {0, 1}, {0.5f, 0.5f}, {0, 0}, {20, 0}});
    slider->fillRect = fill.rectTransform();
    slider->handleRect = handle.rectTransform();
    // Half of 200 px puts the handle's centre at x 200, so its 20 px run from 190 to 210, and the
    // fill is 100 px wide.
    slider->SetValue(5.0f);
    ExpectRect(handle.rectTransform()->ScreenRect(), 190, 100, 20, 20);
    ExpectRect(fill.rectTransform()->ScreenRect(), 100, 100, 100, 20);

    MouseDown(195, 110);  // on the handle, 5 px left of its centre: no jump
    Step();
    EXPECT_FLOAT_EQ(slider->value(), 5.0f);
    // The 5 px offset from the grab is kept: the centre goes to 240, and 140 / 200 of the range is
    // 7.
    MouseMove(235, 110);  // 40 px on
    Step();
    EXPECT_FLOAT_EQ(slider->value(), 7.0f);
    ExpectRect(fill.rectTransform()->ScreenRect(), 100, 100, 140, 20);
    MouseUp(235, 110);
    Step();
    // The 5 comes from SetValue and the 7 from the drag. The press on the handle adds nothing.
    EXPECT_EQ(changes, (std::vector<float>{5.0f, 7.0f}));
}

TEST_F(SliderTest, NotInteractableIgnoresThePointer) {
    slider->interactable = false;
    // On an interactable slider this point would give 2.5.
    Click(150, 110);
    EXPECT_FLOAT_EQ(slider->value(), 0.0f);
    EXPECT_TRUE(changes.empty());
}

}  // namespace
}  // namespace squish
