/*
 * Plays one animator state built from curves for position, size, group alpha and graphic alpha,
 * then compares the components with values interpolated by hand at a single moment. The curves are
 * handed to the state before Play, and a frame of chosen length moves the animation on.
 */
#include "platform/ui/animator_curves.h"

#include <gtest/gtest.h>

#include "platform/ui/canvas_group.h"
#include "tests/platform/ui/ui_test_fixture.h"

namespace squish {
namespace {

using test::At;
using test::UiTest;

// A bottom strip that opens: it rises, widens and fades in over 0.4 s, its label fading with it.
TEST_F(UiTest, AnimatorStatesSlideResizeAndFadeInterfaceElements) {
    Canvas& canvas = MakeCanvas();
    Image& strip = Make("Strip", canvas, At(0, -300, 400, 100));
    Image& label = Make("Label", strip, At(0, 0, 100, 40));
    CanvasGroup& group = strip.gameObject().AddComponent<CanvasGroup>();
    Animator& animator = strip.gameObject().AddComponent<Animator>();
    AnimatorState open{"Open", 0.4f, false, {}};
    // An empty path means the animator's own object, and "Label" its child. Alpha curves use the
    // first of the three key components.
    open.curves = {AnchoredPositionCurve("", {{0.0f, {0, -300, 0}}, {0.4f, {0, -200, 0}}}),
                   SizeDeltaCurve("", {{0.0f, {400, 100, 0}}, {0.4f, {800, 100, 0}}}),
                   GroupAlphaCurve("", {{0.0f, {0, 0, 0}}, {0.4f, {1, 0, 0}}}),
                   GraphicAlphaCurve("Label", {{0.2f, {0, 0, 0}}, {0.4f, {1, 0, 0}}}),
                   // A target without the component is left alone.
                   GroupAlphaCurve("Label", {{0.0f, {0.5f, 0, 0}}})};
    animator.states = {{"Close", 0.4f, false, {}}, open};
    animator.Play("Open");
    const RectTransform& rect = *strip.gameObject().GetComponent<RectTransform>();
    EXPECT_EQ(rect.anchoredPosition, (Vector2{0, -300}));
    // At 0.3 s the strip is 0.75 of the way, giving -300 + 75 = -225 and 400 + 300 = 700. The
    // label's keys start at 0.2 s, so it is at 0.1 / 0.2 = 0.5.
    engine->RunFrame(0.3f);
    EXPECT_NEAR(rect.anchoredPosition.y, -225.0f, 1e-3f);
    EXPECT_NEAR(rect.sizeDelta.x, 700.0f, 1e-3f);
    EXPECT_NEAR(group.alpha, 0.75f, 1e-5f);
    EXPECT_NEAR(label.color.a, 0.5f, 1e-5f);
    EXPECT_EQ(label.gameObject().GetComponent<CanvasGroup>(), nullptr);
}

}  // namespace
}  // namespace squish
