/*
 * Checks that a column stacks its active children from the top down, stretches them to its inner
 * width and sizes itself to fit them. The fixture builds a clamped scroll view whose content
 * carries the column, and the tests change the children, run frames and compare screen rectangles.
 * The layout is worked out during a step, so a change shows only after Step or a direct
 * LateUpdate.
 */
#include "platform/ui/vertical_layout_group.h"

#include <gtest/gtest.h>

#include "platform/ui/rect_mask_2d.h"
#include "platform/ui/scroll_rect.h"
#include "tests/platform/ui/ui_test_fixture.h"

namespace squish {
namespace {

using test::At;
using test::ExpectRect;
using test::UiTest;

// A 200 x 200 view at (100, 100) over a column whose children are 50, 80 and 30 units tall.
class ColumnTest : public UiTest {
protected:
    void SetUp() override {
        Canvas& canvas = MakeCanvas();
        canvas.scaleMode = CanvasScaleMode::ConstantPixelSize;
        scroll = &Make<ScrollRect>("view", canvas, At(100, 100, 200, 200));
        scroll->gameObject().AddComponent<Image>();
        scroll->gameObject().AddComponent<RectMask2D>();
        scroll->horizontal = false;
        scroll->movementType = MovementType::Clamped;
        scroll->inertia = false;
        // Anchored along the view's whole top edge with the pivot on that edge, so the content is
        // as wide as the view and grows downwards. The height of 10 is a placeholder that the
        // column replaces.
        Image& contentImage = Make("content", *scroll, {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 10}});
        content = contentImage.rectTransform();
        scroll->content = content;
        column = &content->gameObject().AddComponent<VerticalLayoutGroup>();
        column->spacing = 10.0f;
        column->padding = {5.0f, 15.0f, 4.0f, 6.0f};
        // The column keeps these heights but replaces the width of 40 with 200 - 5 - 15 = 180.
        for (float height : {50.0f, 80.0f, 30.0f})
            children.push_back(Make("child", contentImage, At(0, 0, 40, height)).rectTransform());
    }
    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
    VerticalLayoutGroup* column = nullptr;
    std::vector<RectTransform*> children;
};

// Going down from 300: 300 - 4 - 50 = 246, then 246 - 10 - 80 = 156, then 156 - 10 - 30 = 116.
TEST_F(ColumnTest, StacksChildrenTopDownAndFitsTheirHeight) {
    Step();
    // Top of the view is y 300; padding 4 on top, 10 between, 5 left and 15 right.
    ExpectRect(children[0]->ScreenRect(), 105, 246, 180, 50);
    ExpectRect(children[1]->ScreenRect(), 105, 156, 180, 80);
    ExpectRect(children[2]->ScreenRect(), 105, 116, 180, 30);
    EXPECT_FLOAT_EQ(content->rect().height, 4 + 50 + 10 + 80 + 10 + 30 + 6);
    EXPECT_FLOAT_EQ(column->PreferredHeight(), content->rect().height);
}

TEST_F(ColumnTest, HiddenChildrenTakeNoRoomAndSiblingOrderIsTheOrder) {
    children[0]->gameObject().SetActive(false);
    children[2]->transform().SetSiblingIndex(0);
    Step();
    ExpectRect(children[2]->ScreenRect(), 105, 266, 180, 30);
    ExpectRect(children[1]->ScreenRect(), 105, 176, 180, 80);
    EXPECT_FLOAT_EQ(content->rect().height, 4 + 30 + 10 + 80 + 6);
}

TEST_F(ColumnTest, ChildShownDuringTheFrameIsPlacedBeforeItIsDrawn) {
    children[1]->gameObject().SetActive(false);
    Step();
    // Shown after the per-frame step (as a routine or a click does): the late step places it.
    children[1]->gameObject().SetActive(true);
    column->LateUpdate();
    ExpectRect(children[1]->ScreenRect(), 105, 156, 180, 80);
    ExpectRect(children[2]->ScreenRect(), 105, 116, 180, 30);
}

// Four more children of 60, each with a gap of 10, bring the content from 190 to 470, so the 200
// view has something to scroll. Normalized position 0 is the bottom end.
TEST_F(ColumnTest, TheScrollViewReachesTheLastChild) {
    for (int i = 0; i < 4; ++i)
        children.push_back(
            Make("more", *content->gameObject().GetComponent<Image>(), At(0, 0, 40, 60)).rectTransform());
    Step(2);
    ASSERT_GT(content->rect().height, 200.0f);
    scroll->SetVerticalNormalizedPosition(0.0f);
    Step();
    const Rect last = children.back()->ScreenRect();
    EXPECT_NEAR(last.y, 100.0f + 6.0f, 1e-3f) << "the last child sits at the view's bottom, above the padding";
}

}  // namespace
}  // namespace squish
