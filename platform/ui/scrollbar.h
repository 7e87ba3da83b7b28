// The scroll bar: a handle that shows and sets how far a view is scrolled.
#pragma once

#include "platform/base/math.h"
#include "platform/core/engine.h"
#include "platform/ui/event.h"
#include "platform/ui/handle_drag.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"

namespace squish {

enum class ScrollbarDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

// A handle of `size` (fraction of the track) that slides along the track; value 0..1. The track is
// the handle's parent rectangle, else the bar's own. Dragged the way a slider is (handle_drag.h),
// except that the handle's length shows how much of the view is in sight: it covers `size` of the
// track and stays inside it, so its centre travels over the rest, and a handle as long as the
// track (everything in sight) has nowhere to go.
class Scrollbar : public Selectable {
public:
    ScrollbarDirection direction = ScrollbarDirection::LeftToRight;
    Ref<RectTransform> handleRect;  // its anchors show value and size
    int numberOfSteps = 0;          // > 1: the value snaps to that many positions
    Event<float> onValueChanged;

    [[nodiscard]] float value() const { return value_; }
    void SetValue(float value);  // clamps to 0..1; fires when it changes
    void SetValueWithoutNotify(float value);
    [[nodiscard]] float size() const { return size_; }
    void SetSize(float size);  // clamps to 0..1

    [[nodiscard]] bool HandlesDrag() const override { return true; }
    [[nodiscard]] bool DragsImmediately() const override { return true; }
    void OnPointerDown(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void Start() override { UpdateVisuals(); }

private:
    void Set(float value, bool notify);
    void UpdateVisuals();
    [[nodiscard]] HandleTrack track() const;
    float value_ = 0.0f;
    float size_ = 0.2f;
    HandleDrag drag_;
};

}  // namespace squish
