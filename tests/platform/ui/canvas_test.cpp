/*
 * Runs one canvas through a table of screen sizes and scaling modes, checking its scale factor,
 * its size in canvas units and its rectangle in pixels.
 */
#include "platform/ui/canvas.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/ui/rect_transform.h"
#include "tests/platform/ui/ui_test_fixture.h"

namespace squish {
namespace {

using test::ExpectRect;
using test::UiTest;

struct ScaleCase {
    int width, height;
    CanvasScaleMode mode;
    // 0 follows the width and 1 the height, with a blend in between.
    float match;
    float expected;
};

TEST_F(UiTest, CanvasScaleFactorFollowsTheScreen) {
    Canvas& canvas = MakeCanvas();
    canvas.constantScaleFactor = 1.5f;
    // The expected factors rest on a reference of 1280 x 720. At 1280 x 1440 the width gives 1 and
    // the height 2, so a match of 0.5 yields sqrt(1 * 2), not the average 1.5. The phone gives
    // 2340 / 720 = 3.25.
    const ScaleCase cases[] = {
        {1280, 720, CanvasScaleMode::ScaleWithScreenSize, 0.0f, 1.0f},
        {2560, 1440, CanvasScaleMode::ScaleWithScreenSize, 0.0f, 2.0f},
        {640, 720, CanvasScaleMode::ScaleWithScreenSize, 0.0f, 0.5f},
        {1280, 1440, CanvasScaleMode::ScaleWithScreenSize, 0.0f, 1.0f},
        {1280, 1440, CanvasScaleMode::ScaleWithScreenSize, 1.0f, 2.0f},
        {1280, 1440, CanvasScaleMode::ScaleWithScreenSize, 0.5f, std::sqrt(2.0f)},  // geometric blend
        {1080, 2340, CanvasScaleMode::ScaleWithScreenSize, 1.0f, 3.25f},            // a tall phone
        {1280, 720, CanvasScaleMode::ConstantPixelSize, 0.0f, 1.5f},
    };
    for (const ScaleCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.width << "x" << c.height << " match " << c.match);
        // No frame runs before the checks, so the canvas must answer from the current screen and
        // settings.
        engine->screen.width = c.width;
        engine->screen.height = c.height;
        canvas.scaleMode = c.mode;
        canvas.matchWidthOrHeight = c.match;
        EXPECT_NEAR(canvas.scaleFactor(), c.expected, 1e-5f);
        EXPECT_NEAR(canvas.size().x, static_cast<float>(c.width) / c.expected, 1e-2f);
        ExpectRect(canvas.gameObject().GetComponent<RectTransform>()->ScreenRect(), 0, 0, static_cast<float>(c.width),
                   static_cast<float>(c.height));
    }
}

}  // namespace
}  // namespace squish
