/*
 * Derives a canvas's scale and size from the current screen at each call, with nothing cached, and
 * finds the outermost canvas around it.
 */
#include "platform/ui/canvas.h"

#include <cmath>

#include "platform/ui/ui_math.h"

namespace squish {

namespace {

std::uint64_t nextCanvasOrder = 0;

}  // namespace

Canvas::Canvas() : creationOrder_(nextCanvasOrder++) {}

float Canvas::scaleFactor() const {
    if (scaleMode == CanvasScaleMode::ConstantPixelSize) return constantScaleFactor;
    const Screen& screen = engine().screen;
    if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f || screen.width <= 0 || screen.height <= 0)
        return 1.0f;
    const float logWidth = std::log2(static_cast<float>(screen.width) / referenceResolution.x);
    const float logHeight = std::log2(static_cast<float>(screen.height) / referenceResolution.y);
    const float match = Clamp01(matchWidthOrHeight);
    // Mixing logarithms blends the two ratios geometrically: a 2560x720 screen against 1280x720
    // gives logs 1 and 0, so a match of 0.5 yields 2^0.5, about 1.41, not the mean 1.5.
    return std::exp2(logWidth + (logHeight - logWidth) * match);
}

Vector2 Canvas::size() const {
    const float sf = scaleFactor();
    const Screen& screen = engine().screen;
    if (sf <= 0.0f) return {0.0f, 0.0f};
    return {static_cast<float>(screen.width) / sf, static_cast<float>(screen.height) / sf};
}

Canvas* Canvas::rootCanvas() const {
    Canvas* root = const_cast<Canvas*>(this);
    // Runs to the top of the hierarchy, so the last canvas met is the outermost.
    for (Transform* t = transform().parent(); t; t = t->parent())
        if (auto* c = t->gameObject().GetComponent<Canvas>()) root = c;
    return root;
}

}  // namespace squish
