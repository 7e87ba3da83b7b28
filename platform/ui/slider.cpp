#include "platform/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/ui_math.h"

namespace squish {

void Slider::SetValue(float v) { Set(v, true); }
void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

void Slider::Set(float v, bool notify) {
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = std::min(std::max(v, lo), hi);
    if (wholeNumbers) v = std::round(v);
    if (v == value_) {
        UpdateVisuals();
        return;
    }
    value_ = v;
    UpdateVisuals();
    if (notify) onValueChanged.Invoke(v);
}

float Slider::normalizedValue() const {
    if (maxValue == minValue) return 0.0f;
    return Clamp01((value_ - minValue) / (maxValue - minValue));
}

void Slider::SetNormalizedValue(float t) { SetValue(minValue + (maxValue - minValue) * Clamp01(t)); }

void Slider::UpdateVisuals() {
    const int axis = horizontal() ? 0 : 1;
    const float t = normalizedValue();
    if (fillRect) {
        Axis(fillRect->anchorMin, axis) = reversed() ? 1.0f - t : 0.0f;
        Axis(fillRect->anchorMax, axis) = reversed() ? 1.0f : t;
    }
    if (handleRect) {
        const float at = reversed() ? 1.0f - t : t;
        Axis(handleRect->anchorMin, axis) = at;
        Axis(handleRect->anchorMax, axis) = at;
    }
}

RectTransform* Slider::slideArea() const {
    if (handleRect)
        if (RectTransform* area = handleRect->parentRect()) return area;
    if (fillRect)
        if (RectTransform* area = fillRect->parentRect()) return area;
    return rectTransform();
}

void Slider::ValueFromPointer(Vector2 screen) {
    const RectTransform* area = slideArea();
    if (!area) return;
    const Rect r = area->ScreenRect();
    const int axis = horizontal() ? 0 : 1;
    const float length = axis == 0 ? r.width : r.height;
    if (length <= 0.0f) return;
    float t = Clamp01((Axis(screen, axis) - (axis == 0 ? r.x : r.y)) / length);
    if (reversed()) t = 1.0f - t;
    SetNormalizedValue(t);
}

void Slider::OnPointerDown(const PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (!IsInteractable()) return;
    grabOffset_ = {};
    if (handleRect) {
        const Rect handle = handleRect->ScreenRect();
        if (handle.Contains(e.position)) {
            grabOffset_ = e.position - handle.center();
            return;  // taking the handle does not move it
        }
    }
    ValueFromPointer(e.position);
}

void Slider::OnDrag(const PointerEventData& e) {
    if (IsInteractable()) ValueFromPointer(e.position - grabOffset_);
}

}  // namespace squish
