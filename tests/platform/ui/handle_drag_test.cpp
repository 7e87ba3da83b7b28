#include "platform/ui/handle_drag.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/ui/scrollbar.h"
#include "platform/ui/slider.h"
#include "tests/platform/ui/ui_test_fixture.h"

namespace squish {
namespace {

using test::Layout;
using test::UiTest;

// The slider and the scroll bar drag the same way (HandleDrag): every case below drives both and
// holds them to the same handle positions, so that neither can drift from the other. They are
// built where their rules agree: a 200 px track (20 px across) at the screen's origin, with a
// 50 px handle, and neither snaps (range 0..1, no whole numbers, no steps). The slider's handle slide area is inset by half the handle; the
// scroll bar's handle is a quarter of its track. Either way the handle's centre travels from 25 to
// 175 px, and a control at position p (0..1 in its direction) has its handle's centre at
// 25 + 150 p, or 175 - 150 p reversed.
constexpr float kTrack = 200.0f;
constexpr float kAcross = 20.0f;
constexpr float kHandle = 50.0f;

struct Way {
    const char* name;
    SliderDirection slider;
    ScrollbarDirection scrollbar;
    int axis;
};

constexpr Way kLeftToRight{"left to right", SliderDirection::LeftToRight, ScrollbarDirection::LeftToRight, 0};
constexpr Way kRightToLeft{"right to left", SliderDirection::RightToLeft, ScrollbarDirection::RightToLeft, 0};
constexpr Way kBottomToTop{"bottom to top", SliderDirection::BottomToTop, ScrollbarDirection::BottomToTop, 1};
constexpr Way kTopToBottom{"top to bottom", SliderDirection::TopToBottom, ScrollbarDirection::TopToBottom, 1};

// One pointer position along the track and where the control must then be.
struct Move {
    float pointer;   // px along the axis (the pointer stays in the track's middle across it)
    float centre;    // px along the axis of the handle's centre
    float position;  // slider: normalizedValue(); scroll bar: value()
};

// Every drag starts with the control at position 0.5: the handle spans 75..125 px, whatever the
// direction.
constexpr float kStart = 0.5f;

struct DragCase {
    const char* what;
    Way way;
    Move press;
    std::vector<Move> drags;
};

// What the test reads of a control, whichever it is.
struct Driven {
    GameObject* root;
    RectTransform* handle;
    std::function<float()> position;
};

class HandleDragTest : public UiTest {
protected:
    void SetUp() override { canvas = &MakeCanvas(); }

    static Vector2 Along(int axis, float along, float across) {
        return axis == 0 ? Vector2{along, across} : Vector2{across, along};
    }
    static Layout Track(int axis) { return {{0, 0}, {0, 0}, {0, 0}, {0, 0}, Along(axis, kTrack, kAcross)}; }
    // Stretched across the parent; along the axis the control sets the anchors.
    static Layout Handle(int axis, float sizeDelta) {
        return {{0, 0}, Along(axis, 0, 1), {0.5f, 0.5f}, {0, 0}, Along(axis, sizeDelta, 0)};
    }

    Driven BuildSlider(const Way& way) {
        Slider& slider = Make<Slider>("slider", *canvas, Track(way.axis));
        slider.gameObject().AddComponent<Image>();
        slider.direction = way.slider;
        Image& area = Make("handleArea", slider, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, Along(way.axis, -kHandle, 0)});
        Image& handle = Make("handle", area, Handle(way.axis, kHandle));
        slider.handleRect = handle.rectTransform();
        slider.SetValue(kStart);
        return {&slider.gameObject(), handle.rectTransform(), [&slider] { return slider.normalizedValue(); }};
    }
    Driven BuildScrollbar(const Way& way) {
        Scrollbar& bar = Make<Scrollbar>("bar", *canvas, Track(way.axis));
        bar.gameObject().AddComponent<Image>();
        bar.direction = way.scrollbar;
        Image& handle = Make("handle", bar, Handle(way.axis, 0));
        bar.handleRect = handle.rectTransform();
        bar.SetSize(kHandle / kTrack);
        bar.SetValue(kStart);
        return {&bar.gameObject(), handle.rectTransform(), [&bar] { return bar.value(); }};
    }

    void Expect(const Driven& control, const Way& way, const Move& m) {
        const Vector2 centre = control.handle->ScreenRect().center();
        EXPECT_NEAR(way.axis == 0 ? centre.x : centre.y, m.centre, 1e-3f) << "pointer at " << m.pointer;
        EXPECT_NEAR(control.position(), m.position, 1e-5f) << "pointer at " << m.pointer;
    }

    void Drive(const Driven& control, const DragCase& c) {
        Vector2 p = Along(c.way.axis, c.press.pointer, kAcross * 0.5f);
        MouseDown(p.x, p.y);
        Step();
        Expect(control, c.way, c.press);
        for (const Move& m : c.drags) {
            p = Along(c.way.axis, m.pointer, kAcross * 0.5f);
            MouseMove(p.x, p.y);
            Step();
            Expect(control, c.way, m);
        }
        MouseUp(p.x, p.y);
        Step();
        engine->Destroy(*control.root);
        Step();
    }

    Canvas* canvas = nullptr;
};

const DragCase kDrags[] = {
    {"taken off-centre, the handle keeps the offset",
     kLeftToRight,
     {110, 100, 0.5f},
     {{140, 130, 0.7f}, {80, 70, 0.3f}}},
    {"taken off-centre, dragged past both ends and back",
     kLeftToRight,
     {90, 100, 0.5f},
     {{400, 175, 1.0f}, {-300, 25, 0.0f}, {60, 70, 0.3f}}},
    {"a press on the track brings the centre there, then follows with no offset",
     kLeftToRight,
     {160, 160, 0.9f},
     {{145, 145, 0.8f}}},
    {"a press on the track near its start stops at the end", kLeftToRight, {5, 25, 0.0f}, {{190, 175, 1.0f}}},
    {"reversed: the handle follows the pointer, the position runs the other way",
     kRightToLeft,
     {110, 100, 0.5f},
     {{140, 130, 0.3f}, {400, 175, 0.0f}}},
    {"reversed, a press on the track", kRightToLeft, {40, 40, 0.9f}, {{-50, 25, 1.0f}}},
    {"upright, taken off-centre", kBottomToTop, {115, 100, 0.5f}, {{55, 40, 0.1f}, {500, 175, 1.0f}}},
    {"upright reversed, a press on the track", kTopToBottom, {20, 25, 1.0f}, {{130, 130, 0.3f}}},
};

TEST_F(HandleDragTest, SliderAndScrollbarFollowTheSameDrags) {
    for (const DragCase& c : kDrags) {
        SCOPED_TRACE(::testing::Message() << c.what << " (" << c.way.name << ")");
        {
            SCOPED_TRACE("slider");
            Drive(BuildSlider(c.way), c);
        }
        {
            SCOPED_TRACE("scroll bar");
            Drive(BuildScrollbar(c.way), c);
        }
    }
}

}  // namespace
}  // namespace squish
