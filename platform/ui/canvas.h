// The canvas: the root of a tree of elements drawn over the scene, and the scale its layout uses.
#pragma once

#include <cstdint>

#include "platform/base/math.h"
#include "platform/core/engine.h"

namespace squish {

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera };
enum class CanvasScaleMode { ConstantPixelSize, ScaleWithScreenSize };

// The root of a tree of elements drawn over the scene. Its object's RectTransform (added at
// Awake when missing) covers the whole screen.
class Canvas : public Component {
public:
    SQUISH_COMPONENT_KIND(Canvas, Component, kind::kCanvas);
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    CanvasScaleMode scaleMode = CanvasScaleMode::ScaleWithScreenSize;
    Vector2 referenceResolution{1280.0f, 720.0f};  // px the layout was authored for
    // 0 scales with the screen's width, 1 with its height, between: geometric blend. Default 0.
    float matchWidthOrHeight = 0.0f;
    float constantScaleFactor = 1.0f;  // ConstantPixelSize: px per canvas unit
    int sortingOrder = 0;              // higher draws later (on top)

    // Screen px per canvas unit. ScaleWithScreenSize:
    // 2^lerp(log2(w / refW), log2(h / refH), matchWidthOrHeight).
    [[nodiscard]] float scaleFactor() const;
    // Canvas size in canvas units: the screen divided by scaleFactor().
    [[nodiscard]] Vector2 size() const;
    [[nodiscard]] std::uint64_t creationOrder() const { return creationOrder_; }
    // The outermost canvas this one lies in (itself when it is not nested).
    [[nodiscard]] Canvas* rootCanvas() const;

    Canvas();
    // Awake gives the object its RectTransform and joins the engine's UiEventSystem (creating
    // it); OnDestroy leaves it. Both are defined in event_system.cpp, beside the canvas list they
    // change: the layout and the event system build on the canvas, so it cannot include them.
    void Awake() override;
    void OnDestroy() override;

private:
    std::uint64_t creationOrder_;
};

}  // namespace squish
