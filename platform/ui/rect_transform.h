// The rectangle every element lays out by: anchors in its parent, pivot, position and size.
#pragma once

#include "platform/base/geometry.h"
#include "platform/base/math.h"
#include "platform/core/engine.h"
#include "platform/ui/canvas.h"

namespace squish {

class RectTransform : public Component {
public:
    SQUISH_COMPONENT_KIND(RectTransform, Component, kind::kRectTransform);
    // The object's RectTransform, added when it has none.
    static RectTransform& Of(GameObject& object);

    Vector2 anchorMin{0.5f, 0.5f};  // fraction of the parent's rectangle
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};             // fraction of this rectangle
    Vector2 anchoredPosition{0.0f, 0.0f};  // canvas units: pivot from the anchors' reference point
    Vector2 sizeDelta{100.0f, 100.0f};     // canvas units added to the anchors' span

    // This rectangle in its own units, relative to its pivot (x = -pivot.x * width, ...).
    [[nodiscard]] Rect rect() const;
    // The rectangle on the screen in pixels, origin lower left.
    [[nodiscard]] Rect ScreenRect() const;
    // The pivot's position in screen pixels, and the pixels per local unit of this element
    // (the canvas's scale factor times the localScales down to it).
    [[nodiscard]] Vector2 ScreenPivot() const;
    [[nodiscard]] Vector2 ScreenScale() const;
    // Converts between a screen pixel position and this rectangle's local units (pivot at 0).
    [[nodiscard]] Vector2 ScreenToLocal(Vector2 screen) const;
    [[nodiscard]] Vector2 LocalToScreen(Vector2 local) const;

    // Sets the size along one axis (0 x, 1 y) whatever the anchors: sizeDelta absorbs the span.
    void SetSizeWithCurrentAnchors(int axis, float size);
    // Anchors and size so the rectangle fills its parent exactly.
    void StretchToParent();

    [[nodiscard]] RectTransform* parentRect() const;  // none at a canvas or without a parent rect
    [[nodiscard]] Canvas* canvas() const;             // nearest canvas up the hierarchy, or none

private:
    struct Frame {
        Vector2 origin;  // screen px of the pivot
        Vector2 scale;   // px per local unit
        Vector2 size;    // local units
    };
    [[nodiscard]] Frame ComputeFrame() const;
};

}  // namespace squish
