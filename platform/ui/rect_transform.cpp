/*
 * Turns anchors, pivot, offset and size into screen geometry. ComputeFrame recurses up through
 * parentRect to a root canvas, or to the screen when there is none, and on the way back composes
 * origin and scale level by level. The rectangle queries and the conversions between screen and
 * local units derive from that frame, which is computed afresh on each call, so a changed field
 * takes effect at once.
 */
#include "platform/ui/rect_transform.h"

#include "platform/ui/ui_math.h"

namespace squish {

RectTransform& RectTransform::Of(GameObject& object) {
    if (auto* r = object.GetComponent<RectTransform>()) return *r;
    return object.AddComponent<RectTransform>();
}

RectTransform* RectTransform::parentRect() const {
    // A root canvas ends the chain even when its object sits below another RectTransform.
    if (const Canvas* c = gameObject().GetComponent<Canvas>(); c && c->rootCanvas() == c) return nullptr;
    // Ancestors without a RectTransform are skipped, so their localScale does not enter the
    // layout.
    for (Transform* t = transform().parent(); t; t = t->parent())
        if (auto* r = t->gameObject().GetComponent<RectTransform>()) return r;
    return nullptr;
}

Canvas* RectTransform::canvas() const {
    for (const Transform* t = &transform(); t; t = t->parent())
        if (auto* c = t->gameObject().GetComponent<Canvas>()) return c;
    return nullptr;
}

RectTransform::Frame RectTransform::ComputeFrame() const {
    const Canvas* ownCanvas = gameObject().GetComponent<Canvas>();
    const RectTransform* parent = parentRect();
    if (!parent && ownCanvas) {
        // A root canvas covers the screen, whatever its own fields say.
        const float sf = ownCanvas->scaleFactor();
        const Vector2 size = ownCanvas->size();
        const Vector2 pivotLocal{size.x * pivot.x, size.y * pivot.y};
        return {pivotLocal * sf, {sf, sf}, size};
    }
    Frame p;
    Vector2 parentPivot;
    if (parent) {
        p = parent->ComputeFrame();
        parentPivot = parent->pivot;
    } else {
        // No canvas above: lay out against the screen at one pixel per unit.
        const Screen& screen = engine().screen;
        p = {{0.0f, 0.0f}, {1.0f, 1.0f}, {static_cast<float>(screen.width), static_cast<float>(screen.height)}};
    }
    // Positions are relative to the parent's pivot, because p.origin is where that pivot lies on
    // the screen.
    const Vector2 parentMin{-parentPivot.x * p.size.x, -parentPivot.y * p.size.y};
    const Vector2 a0{parentMin.x + p.size.x * anchorMin.x, parentMin.y + p.size.y * anchorMin.y};
    const Vector2 a1{parentMin.x + p.size.x * anchorMax.x, parentMin.y + p.size.y * anchorMax.y};
    const Vector2 span = a1 - a0;
    const Vector2 size = span + sizeDelta;
    // With a centred parent 200 wide, anchors 0 and 1, pivot 0.5, sizeDelta -20 and
    // anchoredPosition 10, the anchors lie at -100 and 100, the size is 180 and the pivot lands at
    // 10.
    const Vector2 pivotLocal{a0.x + span.x * pivot.x + anchoredPosition.x,
                             a0.y + span.y * pivot.y + anchoredPosition.y};
    const Vector3 s = transform().localScale;
    // The pivot is placed with the parent's scale alone; this element's localScale affects only
    // its own units, so scaling happens about the pivot.
    return {{p.origin.x + p.scale.x * pivotLocal.x, p.origin.y + p.scale.y * pivotLocal.y},
            {p.scale.x * s.x, p.scale.y * s.y},
            size};
}

Rect RectTransform::rect() const {
    const Vector2 size = ComputeFrame().size;
    return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

Rect RectTransform::ScreenRect() const {
    const Frame f = ComputeFrame();
    const Vector2 lo{-pivot.x * f.size.x, -pivot.y * f.size.y};
    const Vector2 hi{lo.x + f.size.x, lo.y + f.size.y};
    // A negative scale puts hi to the left of or below lo, so two corners are passed, not a corner
    // and a size.
    return FromCorners({f.origin.x + f.scale.x * lo.x, f.origin.y + f.scale.y * lo.y},
                       {f.origin.x + f.scale.x * hi.x, f.origin.y + f.scale.y * hi.y});
}

Vector2 RectTransform::ScreenPivot() const { return ComputeFrame().origin; }
Vector2 RectTransform::ScreenScale() const { return ComputeFrame().scale; }

Vector2 RectTransform::ScreenToLocal(Vector2 screen) const {
    const Frame f = ComputeFrame();
    // An axis scaled to zero has no inverse and maps to 0.
    return {f.scale.x != 0.0f ? (screen.x - f.origin.x) / f.scale.x : 0.0f,
            f.scale.y != 0.0f ? (screen.y - f.origin.y) / f.scale.y : 0.0f};
}

Vector2 RectTransform::LocalToScreen(Vector2 local) const {
    const Frame f = ComputeFrame();
    return {f.origin.x + f.scale.x * local.x, f.origin.y + f.scale.y * local.y};
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
    const RectTransform* parent = parentRect();
    Vector2 parentSize{static_cast<float>(engine().screen.width), static_cast<float>(engine().screen.height)};
    if (parent) parentSize = {parent->rect().width, parent->rect().height};
    // In a parent 400 wide, anchors 0.25 and 0.75 span 200, so a size of 250 stores a sizeDelta of
    // 50.
    const float span = Axis(parentSize, axis) * (Axis(anchorMax, axis) - Axis(anchorMin, axis));
    Axis(sizeDelta, axis) = size - span;
}

// The pivot keeps its value: without an offset it falls at its own fraction of the span, so the
// edges meet the parent's for whatever pivot is set.
void RectTransform::StretchToParent() {
    anchorMin = {0.0f, 0.0f};
    anchorMax = {1.0f, 1.0f};
    anchoredPosition = {0.0f, 0.0f};
    sizeDelta = {0.0f, 0.0f};
}

}  // namespace squish
