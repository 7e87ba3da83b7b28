// The slider: a value between two ends, set by dragging along it.
#pragma once

#include "platform/base/math.h"
#include "platform/core/engine.h"
#include "platform/ui/event.h"
#include "platform/ui/handle_drag.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"

namespace squish {

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

// A value between minValue and maxValue set by dragging along the slider, the way handle_drag.h
// says. The pointer maps to the value across the handle's parent rectangle (the handle slide area)
// when there is a handle, else the fill's parent, else the slider's own rectangle (a slider may
// show only a fill). Unlike a scroll bar's, the handle takes no length from that rectangle: a
// slider's handle keeps its own size whatever the value, so the slide area is built as the span
// its centre travels (inset by half the handle) and all of it maps to the range.
class Slider : public Selectable {
public:
    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;  // values snap to integers
    SliderDirection direction = SliderDirection::LeftToRight;
    Ref<RectTransform> fillRect;    // its anchors follow the value (from the start side)
    Ref<RectTransform> handleRect;  // its anchors sit at the value
    Event<float> onValueChanged;    // the new value, whenever it changes

    [[nodiscard]] float value() const { return value_; }
    // Clamps (and rounds with wholeNumbers); fires onValueChanged when the value changes.
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    [[nodiscard]] float normalizedValue() const;  // 0..1 along the range
    void SetNormalizedValue(float t);

    [[nodiscard]] bool HandlesDrag() const override { return true; }
    [[nodiscard]] bool DragsImmediately() const override { return true; }
    void OnPointerDown(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void Start() override { Set(value_, false); }  // the range may have changed since SetValue

private:
    void Set(float value, bool notify);
    void UpdateVisuals();
    [[nodiscard]] RectTransform* slideArea() const;
    [[nodiscard]] HandleTrack track() const { return {slideArea(), DragAxisOf(direction), 0.0f}; }
    float value_ = 0.0f;
    HandleDrag drag_;
};

}  // namespace squish
