/*
 * Holds a value within a range and shows it through the anchors of a fill and a handle. Pointer
 * input arrives as a fraction of the track and is scaled to the range, then joins direct calls in
 * Set, which limits, rounds, redraws and notifies in that order.
 */
#include "platform/ui/slider.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/ui/ui_math.h"

namespace squish {

void Slider::SetValue(float v) { Set(v, true); }
void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

void Slider::Set(float v, bool notify) {
    // Ordering the ends allows a minValue above maxValue.
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = std::min(std::max(v, lo), hi);
    if (wholeNumbers) v = std::round(v);
    if (v == value_) {
        // Redraws even for an equal value, since the range or direction may have changed.
        UpdateVisuals();
        return;
    }
    value_ = v;
    UpdateVisuals();
    if (notify) onValueChanged.Invoke(v);
}

float Slider::normalizedValue() const {
    // An empty range would divide by zero.
    if (maxValue == minValue) return 0.0f;
    return Clamp01((value_ - minValue) / (maxValue - minValue));
}

// A range from 10 down to 0 gives 7.5 at t = 0.25.
void Slider::SetNormalizedValue(float t) { SetValue(minValue + (maxValue - minValue) * Clamp01(t)); }

void Slider::UpdateVisuals() {
    const DragAxis along = DragAxisOf(direction);
    const float t = normalizedValue();
    if (fillRect) {
        // Reversed at t = 0.3, the fill covers 0.7..1 and the handle sits at 0.7.
        Axis(fillRect->anchorMin, along.axis) = along.reversed ? 1.0f - t : 0.0f;
        Axis(fillRect->anchorMax, along.axis) = along.reversed ? 1.0f : t;
    }
    if (handleRect) {
        const float at = along.reversed ? 1.0f - t : t;
        Axis(handleRect->anchorMin, along.axis) = at;
        Axis(handleRect->anchorMax, along.axis) = at;
    }
}

RectTransform* Slider::slideArea() const {
    if (handleRect)
        if (RectTransform* area = handleRect->parentRect()) return area;
    if (fillRect)
        if (RectTransform* area = fillRect->parentRect()) return area;
    return rectTransform();
}

void Slider::OnPointerDown(const PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (!IsInteractable()) return;
    // An empty result leaves the value alone.
    if (const std::optional<float> t = drag_.Press(handleRect.get(), track(), e.position)) SetNormalizedValue(*t);
}

void Slider::OnDrag(const PointerEventData& e) {
    if (!IsInteractable()) return;
    if (const std::optional<float> t = drag_.Drag(track(), e.position)) SetNormalizedValue(*t);
}

}  // namespace squish
