/*
 * Builds overlapping elements on one or more canvases and checks which one the pointer reaches,
 * what is drawn and which buttons are clicked. Picking and drawing share one order: canvas sorting
 * order, then hierarchy, with later siblings and children on top. Raycast is asked directly, while
 * the pointer tests queue mouse or touch input and run a frame before looking.
 */
#include "platform/ui/event_system.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/ui/canvas_group.h"
#include "platform/ui/selectable.h"
#include "tests/platform/ui/ui_test_fixture.h"

namespace squish {
namespace {

using test::At;
using test::UiTest;

TEST_F(UiTest, TopmostElementIsHitFirst) {
    Canvas& back = MakeCanvas("back", 0);
    Canvas& front = MakeCanvas("front", 5);  // drawn over `back` although created later...
    Canvas& top = MakeCanvas("top", 9);      // ...and this one over both
    Image& a = Make("a", back, At(0, 0, 200, 200));
    Image& aChild = Make("aChild", a, At(0, 0, 50, 50));
    Image& b = Make("b", back, At(100, 100, 200, 200));  // later sibling: over `a` and its child
    // Overlaps the corner of the element before it, so the point (260, 260) lies in both and the
    // canvas order decides. The next element overlaps this one in the same way at (330, 330).
    Image& f = Make("f", front, At(250, 250, 100, 100));
    Image& e = Make("e", top, At(320, 320, 100, 100));

    EXPECT_EQ(ui().Raycast({10, 10}), &aChild) << "a child lies over its parent";
    EXPECT_EQ(ui().Raycast({60, 60}), &a);
    EXPECT_EQ(ui().Raycast({150, 150}), &b) << "a later sibling lies over an earlier one";
    EXPECT_EQ(ui().Raycast({260, 260}), &f) << "a higher sorting order lies over a lower";
    EXPECT_EQ(ui().Raycast({330, 330}), &e);
    EXPECT_EQ(ui().Raycast({900, 600}), nullptr);

    b.raycastTarget = false;
    EXPECT_EQ(ui().Raycast({150, 150}), &a) << "not a raycast target: the pointer passes through";
    // Restored so that the group's blocksRaycasts alone lets the pointer through in the next
    // check.
    b.raycastTarget = true;
    b.gameObject().AddComponent<CanvasGroup>().blocksRaycasts = false;
    EXPECT_EQ(ui().Raycast({150, 150}), &a);
    // Switches off the child too, which is why (10, 10) hits nothing.
    a.gameObject().SetActive(false);
    EXPECT_EQ(ui().Raycast({10, 10}), nullptr) << "inactive elements are not hit";
    front.SetEnabled(false);
    EXPECT_EQ(ui().Raycast({260, 260}), nullptr) << "a disabled canvas is not hit";

    std::vector<Graphic*> drawn;
    ui().CollectGraphics(drawn);
    // The element whose group lets raycasts through is still drawn.
    EXPECT_EQ(drawn, (std::vector<Graphic*>{&b, &e})) << "inactive elements and disabled canvases draw nothing";
    a.gameObject().SetActive(true);
    front.SetEnabled(true);
    // The vector still holds the earlier result, so CollectGraphics has to replace its contents
    // rather than append. The order is back to front.
    ui().CollectGraphics(drawn);
    EXPECT_EQ(drawn, (std::vector<Graphic*>{&a, &aChild, &b, &f, &e}));
}

TEST_F(UiTest, ButtonUnderAnotherElementIsNotClicked) {
    Canvas& canvas = MakeCanvas();
    Button& button = Make<Button>("button", canvas, At(100, 100, 100, 50));
    // Gives the button a graphic for the raycast to find, so the cover is what keeps the click
    // away.
    button.gameObject().AddComponent<Image>();
    Make("cover", canvas, At(0, 0, 500, 500));  // a later sibling over the button
    int clicks = 0;
    button.onClick.AddListener([&] { ++clicks; });
    Click(150, 120);
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(ui().IsPointerOverUi());
    EXPECT_TRUE(IsPointerOverUi(*engine));
    // Lies outside the 500 x 500 cover. The move takes effect in the frame that follows.
    MouseMove(900, 600);
    Step();
    EXPECT_FALSE(ui().IsPointerOverUi());
}

TEST_F(UiTest, TwoFingersPressTwoButtonsAtOnce) {
    Canvas& canvas = MakeCanvas();
    Button& left = Make<Button>("left", canvas, At(0, 0, 100, 100));
    Button& right = Make<Button>("right", canvas, At(200, 0, 100, 100));
    left.gameObject().AddComponent<Image>();
    right.gameObject().AddComponent<Image>();
    int l = 0, r = 0;
    left.onClick.AddListener([&] { ++l; });
    right.onClick.AddListener([&] { ++r; });
    // Both touches arrive in the same frame, and each must keep its own pressed button.
    TouchDown(1, 50, 50);
    TouchDown(2, 250, 50);
    Step();
    EXPECT_TRUE(left.isPressed());
    EXPECT_TRUE(right.isPressed());
    EXPECT_TRUE(ui().IsPointerOverUi(2));
    // Lifting the second finger clicks the right button while the first finger still holds the
    // left one.
    TouchUp(2, 250, 50);
    Step();
    EXPECT_EQ(r, 1);
    EXPECT_EQ(l, 0);
    TouchUp(1, 50, 50);
    Step();
    EXPECT_EQ(l, 1);
}

}  // namespace
}  // namespace squish
