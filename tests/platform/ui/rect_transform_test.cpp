/*
 * Checks the layout arithmetic of rectangles against hand-worked screen pixels, with the origin at
 * the lower left. Anchors place an element relative to its parent, the pivot and position shift
 * it, and the size is added to the span between the anchors. Results are read straight after a
 * change, with no frame in between, so layout has to follow the current values.
 */
#include "platform/ui/rect_transform.h"

#include <gtest/gtest.h>

#include "platform/ui/graphic.h"
#include "tests/platform/ui/ui_test_fixture.h"

namespace squish {
namespace {

using test::At;
using test::ExpectRect;
using test::Layout;
using test::UiTest;

struct LayoutCase {
    const char* what;
    // Holds the two anchors, the pivot, the position and the size, in that order.
    Layout layout;
    Rect expected;  // screen px at scale factor 1 (1280 x 720)
};

TEST_F(UiTest, RectanglesFollowAnchorsPivotPositionAndSize) {
    Canvas& canvas = MakeCanvas();
    // For the top-right case, 1280 - 5 - 40 = 1235 and 720 - 5 - 30 = 685. Stretching with a size
    // of -20 leaves a margin of 10 on every side.
    const LayoutCase cases[] = {
        {"centred", {}, {590, 310, 100, 100}},
        {"lower-left corner", At(10, 20, 100, 50), {10, 20, 100, 50}},
        {"stretched with a margin", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20}}, {10, 10, 1260, 700}},
        {"top-right corner", {{1, 1}, {1, 1}, {1, 1}, {-5, -5}, {40, 30}}, {1235, 685, 40, 30}},
        {"bottom bar", {{0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 80}}, {0, 0, 1280, 80}},
        {"offset from the centre",
         {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, -50}, {20, 10}},
         {730, 305, 20, 10}},
    };
    for (int scale : {1, 2}) {
        engine->screen.width = 1280 * scale;
        engine->screen.height = 720 * scale;
        for (const LayoutCase& c : cases) {
            SCOPED_TRACE(::testing::Message() << c.what << " at scale " << scale);
            // Images from earlier cases stay on the canvas, which is harmless because siblings do
            // not affect each other's layout.
            Image& image = Make(c.what, canvas, c.layout);
            const RectTransform& r = *image.rectTransform();
            const float s = static_cast<float>(scale);
            ExpectRect(r.ScreenRect(), c.expected.x * s, c.expected.y * s, c.expected.width * s, c.expected.height * s);
            // rect() is in canvas units about the pivot, whatever the screen.
            ExpectRect(r.rect(), -c.layout.pivot.x * c.expected.width, -c.layout.pivot.y * c.expected.height,
                       c.expected.width, c.expected.height);
        }
    }
}

TEST_F(UiTest, ChildrenLayOutInsideTheirParentIncludingItsScale) {
    Canvas& canvas = MakeCanvas();
    Image& panel = Make("panel", canvas, At(100, 100, 400, 200));
    Image& child = Make("child", panel, {{1, 0}, {1, 1}, {1, 0.5f}, {0, 0}, {50, 0}});  // right strip
    ExpectRect(child.rectTransform()->ScreenRect(), 450, 100, 50, 200);

    panel.transform().localScale = {2, 2, 1};  // about the panel's lower-left pivot
    ExpectRect(panel.rectTransform()->ScreenRect(), 100, 100, 800, 400);
    // The panel's right edge is now at 900 and the 50 wide strip doubles to 100, so it starts at
    // 800.
    ExpectRect(child.rectTransform()->ScreenRect(), 800, 100, 100, 400);
    EXPECT_EQ(child.rectTransform()->parentRect(), panel.rectTransform());
    EXPECT_EQ(child.rectTransform()->canvas(), &canvas);

    RectTransform& r = *child.rectTransform();
    // The child's pivot is the middle of its right edge, at (900, 300) on screen, so x is (850 -
    // 900) / 2 = -25 once the scale is undone.
    const Vector2 local = r.ScreenToLocal({850, 300});
    EXPECT_NEAR(local.x, -25.0f, 1e-3f);
    EXPECT_NEAR(local.y, 0.0f, 1e-3f);
    // Axis 1 is the height. The anchors already span the panel's 200, so the size offset must
    // become 60 - 200 = -140.
    r.SetSizeWithCurrentAnchors(1, 60.0f);
    EXPECT_NEAR(r.rect().height, 60.0f, 1e-3f);
}

TEST_F(UiTest, ElementsGetARectangleWhenTheyHaveNone) {
    Canvas& canvas = MakeCanvas();
    // Created without a RectTransform, so adding the Text has to supply one.
    GameObject& o = engine->CreateObject("label", &canvas.transform());
    Text& text = o.AddComponent<Text>();
    ASSERT_NE(text.rectTransform(), nullptr);
    EXPECT_EQ(&RectTransform::Of(o), text.rectTransform()) << "Of returns the one it has";
    EXPECT_EQ(o.GetComponents<RectTransform>().size(), 1u);
    // The supplied rectangle is 100 x 100 and centred: 640 - 50 = 590 and 360 - 50 = 310.
    ExpectRect(text.rectTransform()->ScreenRect(), 590, 310, 100, 100);
}

}  // namespace
}  // namespace squish
