/*
 * Drives a scroll view with simulated mouse input, frame by frame, and checks where its content
 * ends up. The tests share a fixture: a 200 by 200 view that masks a list 600 units tall, which
 * leaves 400 units hidden. Input is queued first and takes effect in the following Step, after
 * which the content offset, normalized position, scrollbar and click count are read back. The
 * normalized position runs from 1 at the top of the list to 0 at the bottom.
 */
#include "platform/ui/scroll_rect.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/ui/rect_mask_2d.h"
#include "platform/ui/scrollbar.h"
#include "platform/ui/selectable.h"
#include "tests/platform/ui/ui_test_fixture.h"

namespace squish {
namespace {

using test::At;
using test::UiTest;

// The content hangs from the view's top edge, so its anchoredPosition.y is the distance scrolled:
// 0 at the top, 600 - 200 = 400 at the bottom.
class ScrollTest : public UiTest {
protected:
    void SetUp() override {
        Canvas& canvas = MakeCanvas();
        scroll = &Make<ScrollRect>("scroll", canvas, At(100, 100, 200, 200));
        scroll->gameObject().AddComponent<Image>();
        // A list 600 units tall, its top at the view's top.
        scroll->gameObject().AddComponent<RectMask2D>();
        content = &Make("content", *scroll, {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 600}}).gameObject();
        scroll->content = content->GetComponent<RectTransform>();
        scroll->horizontal = false;
        scroll->movementType = MovementType::Clamped;
        scroll->inertia = false;
        // Parented to the content so that it scrolls along. With the list at its top the row
        // covers y 250 to 300 on screen, the upper 50 units of the view.
        button = &Make<Button>("row", *content->GetComponent<Image>(), {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 50}});
        button->gameObject().AddComponent<Image>();
        button->onClick.AddListener([this] { ++clicks; });
        Step();
    }
    ScrollRect* scroll = nullptr;
    GameObject* content = nullptr;
    Button* button = nullptr;
    int clicks = 0;
};

TEST_F(ScrollTest, DragScrollsTheContentAndCancelsTheClick) {
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1.0f, 1e-5f) << "at the top";
    MouseDown(200, 280);  // on the first row
    Step();
    MouseMove(200, 285);  // under the drag threshold: still a press
    Step();
    MouseMove(200, 380);  // 100 px up: the list follows
    Step();
    // The offset counts from the press, not from where the threshold was crossed: 380 - 280 = 100.
    EXPECT_NEAR(content->GetComponent<RectTransform>()->anchoredPosition.y, 100.0f, 1e-3f);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.75f, 1e-5f);  // 100 of 400 hidden units
    MouseUp(200, 380);
    Step();
    EXPECT_EQ(clicks, 0) << "a finger that scrolled the list does not click the row";

    Click(200, 375);  // the row now lies at 350..400, above the view: masked
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(ui().IsPointerOverUi());
    // Puts the row back at 250..300. The click after it shows that the drag cancelled one press
    // and left the button working.
    scroll->SetVerticalNormalizedPosition(1.0f);
    Click(200, 280);
    EXPECT_EQ(clicks, 1);
}

TEST_F(ScrollTest, ClampedContentStaysInsideAndNormalizedPositionMovesIt) {
    MouseDown(200, 150);
    Step();
    MouseMove(200, 100);  // pull down past the top
    Step();
    MouseMove(200, 50);
    Step();
    MouseUp(200, 50);
    Step();
    EXPECT_NEAR(content->GetComponent<RectTransform>()->anchoredPosition.y, 0.0f, 1e-3f);

    std::vector<Vector2> changes;
    // Added after the drag, so the single expected event is the one from the setter below.
    scroll->onValueChanged.AddListener([&](Vector2 p) { changes.push_back(p); });
    scroll->SetVerticalNormalizedPosition(0.0f);
    EXPECT_NEAR(content->GetComponent<RectTransform>()->anchoredPosition.y, 400.0f, 1e-3f) << "bottom in view";
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_NEAR(changes[0].y, 0.0f, 1e-5f);
}

TEST_F(ScrollTest, ScrollbarFollowsAndDrivesTheView) {
    Canvas* canvas = scroll->rectTransform()->canvas();
    Scrollbar& bar = Make<Scrollbar>("bar", *canvas, At(300, 100, 20, 200));
    bar.direction = ScrollbarDirection::BottomToTop;
    scroll->verticalScrollbar = &bar;
    Step();  // Start binds them
    EXPECT_NEAR(bar.size(), 200.0f / 600.0f, 1e-5f);
    EXPECT_NEAR(bar.value(), 1.0f, 1e-5f);

    scroll->SetVerticalNormalizedPosition(0.5f);
    EXPECT_NEAR(bar.value(), 0.5f, 1e-5f);
    // The opposite direction: bar value 0 stands for the bottom, so the content moves to 400.
    bar.SetValue(0.0f);
    EXPECT_NEAR(content->GetComponent<RectTransform>()->anchoredPosition.y, 400.0f, 1e-3f);
}

// The offset stays 0 throughout, so the bar has to notice the size alone: 200 / 1000 = 0.2 with
// the value still 1. At 150 units the ratio would be 200 / 150, and the bar's size stops at 1.
TEST_F(ScrollTest, ScrollbarFollowsTheContentGrowingWithoutMoving) {
    Canvas* canvas = scroll->rectTransform()->canvas();
    Scrollbar& bar = Make<Scrollbar>("bar", *canvas, At(300, 100, 20, 200));
    bar.direction = ScrollbarDirection::BottomToTop;
    scroll->verticalScrollbar = &bar;
    Step();
    RectTransform* rect = content->GetComponent<RectTransform>();
    rect->sizeDelta.y = 1000.0f;  // rows shown at the end of a list scrolled to its top
    Step();
    EXPECT_NEAR(bar.size(), 200.0f / 1000.0f, 1e-5f);
    EXPECT_NEAR(bar.value(), 1.0f, 1e-5f);
    rect->sizeDelta.y = 150.0f;  // everything in sight
    Step();
    EXPECT_NEAR(bar.size(), 1.0f, 1e-5f);
}

TEST_F(ScrollTest, InertiaCarriesTheContentOnAfterRelease) {
    scroll->inertia = true;
    MouseDown(200, 150);
    Step();
    for (int i = 1; i <= 5; ++i) {
        // 20 px per frame up to y 250, where the button is released, so the release itself adds no
        // movement.
        MouseMove(200, 150 + 20.0f * i);
        Step();
    }
    MouseUp(200, 250);
    Step();
    const float released = content->GetComponent<RectTransform>()->anchoredPosition.y;
    EXPECT_GT(scroll->velocity().y, 0.0f);
    Step(30);
    const float later = content->GetComponent<RectTransform>()->anchoredPosition.y;
    EXPECT_GT(later, released + 5.0f) << "the list glides on";
    // Long enough for the glide to end. The velocity is compared with exactly 0, so it must stop
    // and not just become small.
    Step(600);
    EXPECT_EQ(scroll->velocity().y, 0.0f) << "and comes to rest";
    EXPECT_LE(content->GetComponent<RectTransform>()->anchoredPosition.y, 400.0f + 1e-3f);
}

}  // namespace
}  // namespace squish
