/*
 * Keeps a value and a handle size in 0..1 and shows both through the handle's anchors. Presses and
 * drags become values through drag_ and go through Set, as do direct calls.
 */
#include "platform/ui/scrollbar.h"

#include <cmath>
#include <optional>

#include "platform/ui/ui_math.h"

namespace squish {

void Scrollbar::SetValue(float v) { Set(v, true); }
void Scrollbar::SetValueWithoutNotify(float v) { Set(v, false); }

void Scrollbar::Set(float v, bool notify) {
    v = Clamp01(v);
    if (numberOfSteps > 1) {
        const float steps = static_cast<float>(numberOfSteps - 1);
        // With 5 steps the values are multiples of 0.25: 0.6 becomes round(2.4) / 4 = 0.5.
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
    const DragAxis along = DragAxisOf(direction);
    const float at = along.reversed ? 1.0f - value_ : value_;
    // Value 0.5 and size 0.2 put the handle at 0.4..0.6; at value 1 it ends at the track's end.
    const float lo = at * (1.0f - size_);
    Axis(handleRect->anchorMin, along.axis) = lo;
    Axis(handleRect->anchorMax, along.axis) = lo + size_;
}

HandleTrack Scrollbar::track() const {
    const RectTransform* rect = handleRect ? handleRect->parentRect() : nullptr;
    return {rect ? rect : rectTransform(), DragAxisOf(direction), size_};
}

void Scrollbar::OnPointerDown(const PointerEventData& e) {
    // The press is counted even when the bar is not interactable.
    Selectable::OnPointerDown(e);
    if (!IsInteractable()) return;
    if (const std::optional<float> at = drag_.Press(handleRect.get(), track(), e.position)) SetValue(*at);
}

void Scrollbar::OnDrag(const PointerEventData& e) {
    if (!IsInteractable()) return;
    if (const std::optional<float> at = drag_.Drag(track(), e.position)) SetValue(*at);
}

}  // namespace squish
