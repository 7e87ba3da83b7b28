#include "platform/ui/scrollbar.h"

#include <cmath>

#include "platform/ui/ui_math.h"

namespace squish {

void Scrollbar::SetValue(float v) { Set(v, true); }
void Scrollbar::SetValueWithoutNotify(float v) { Set(v, false); }

void Scrollbar::Set(float v, bool notify) {
    v = Clamp01(v);
    if (numberOfSteps > 1) {
        const float steps = static_cast<float>(numberOfSteps - 1);
        v = std::round(v * steps) / steps;
    }
    if (v == value_) {
        UpdateVisuals();
        return;
    }
    value_ = v;
    UpdateVisuals();
    if (notify) onValueChanged.Invoke(v);
}

void Scrollbar::SetSize(float s) {
    size_ = Clamp01(s);
    UpdateVisuals();
}

void Scrollbar::UpdateVisuals() {
    if (!handleRect) return;
    const int axis = horizontal() ? 0 : 1;
    const float at = reversed() ? 1.0f - value_ : value_;
    const float lo = at * (1.0f - size_);
    Axis(handleRect->anchorMin, axis) = lo;
    Axis(handleRect->anchorMax, axis) = lo + size_;
}

void Scrollbar::ValueFromPointer(Vector2 screen) {
    const RectTransform* track = handleRect ? handleRect->parentRect() : nullptr;
    if (!track) track = rectTransform();
    if (!track) return;
    const Rect r = track->ScreenRect();
    const int axis = horizontal() ? 0 : 1;
    const float length = axis == 0 ? r.width : r.height;
    if (length <= 0.0f || size_ >= 1.0f) return;
    const float centre = (Axis(screen, axis) - (axis == 0 ? r.x : r.y)) / length - grabOffset_;
    float at = Clamp01((centre - size_ * 0.5f) / (1.0f - size_));
    if (reversed()) at = 1.0f - at;
    SetValue(at);
}

void Scrollbar::OnPointerDown(const PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (!IsInteractable()) return;
    grabOffset_ = 0.0f;
    if (handleRect) {
        const Rect handle = handleRect->ScreenRect();
        const RectTransform* track = handleRect->parentRect();
        const Rect r = track ? track->ScreenRect() : handle;
        const float length = horizontal() ? r.width : r.height;
        if (handle.Contains(e.position) && length > 0.0f) {
            grabOffset_ =
                (Axis(e.position, horizontal() ? 0 : 1) - Axis(handle.center(), horizontal() ? 0 : 1)) / length;
            return;
        }
    }
    ValueFromPointer(e.position);
}

void Scrollbar::OnDrag(const PointerEventData& e) {
    if (IsInteractable()) ValueFromPointer(e.position);
}

}  // namespace squish
