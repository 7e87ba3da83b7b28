/*
 * Checks how nested canvas groups combine: alpha multiplies down the hierarchy, and a parent that
 * is not interactable blocks the button below it.
 */
#include "platform/ui/canvas_group.h"

#include <gtest/gtest.h>

#include "platform/ui/selectable.h"
#include "tests/platform/ui/ui_test_fixture.h"

namespace squish {
namespace {

using test::At;
using test::UiTest;

TEST_F(UiTest, GroupsMultiplyAlphaAndSwitchOffInteraction) {
    Canvas& canvas = MakeCanvas();
    Image& panel = Make("panel", canvas, At(0, 0, 400, 400));
    Button& button = Make<Button>("button", panel, At(0, 0, 100, 100));
    Image& face = button.gameObject().AddComponent<Image>();
    face.color.a = 0.5f;
    CanvasGroup& outer = panel.gameObject().AddComponent<CanvasGroup>();
    CanvasGroup& inner = button.gameObject().AddComponent<CanvasGroup>();
    outer.alpha = 0.5f;
    inner.alpha = 0.5f;
    // The face's own 0.5 times both groups gives 0.125. Ignoring parents drops the outer factor,
    // leaving 0.25.
    EXPECT_FLOAT_EQ(face.EffectiveAlpha(), 0.125f);
    inner.ignoreParentGroups = true;
    EXPECT_FLOAT_EQ(face.EffectiveAlpha(), 0.25f);
    // Must be switched back, since the next checks need the outer group to reach the button.
    inner.ignoreParentGroups = false;

    EXPECT_TRUE(button.IsInteractable());
    outer.interactable = false;
    EXPECT_FALSE(button.IsInteractable());
    int clicks = 0;
    button.onClick.AddListener([&] { ++clicks; });
    Click(50, 50);
    EXPECT_EQ(clicks, 0);
    outer.interactable = true;
    // The same click now counts, which shows that the group blocked the first one.
    Click(50, 50);
    EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace squish
