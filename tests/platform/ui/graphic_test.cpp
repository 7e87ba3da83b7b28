/*
 * Checks the rectangle an image draws its sprite into, stretched and with its aspect kept.
 */
#include "platform/ui/graphic.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/render/texture.h"
#include "tests/platform/ui/ui_test_fixture.h"

namespace squish {
namespace {

using test::At;
using test::ExpectRect;
using test::UiTest;

TEST_F(UiTest, ImagePreserveAspectLetterboxesTheSprite) {
    Canvas& canvas = MakeCanvas();
    Image& image = Make("image", canvas, At(0, 0, 200, 100));
    auto sprite = std::make_shared<Sprite>();
    sprite->rect = {0, 0, 50, 50};
    image.sprite = sprite;
    ExpectRect(image.DrawRect(), 0, 0, 200, 100);
    // The square sprite fits the height at 100 x 100, leaving 50 on either side.
    image.preserveAspect = true;
    ExpectRect(image.DrawRect(), 50, 0, 100, 100);
}

}  // namespace
}  // namespace squish
