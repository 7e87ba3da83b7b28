// The drag the slider and the scroll bar share. A press on the handle takes it where the pointer
// is: the handle stays put, and from then on its centre follows the pointer at the offset (screen
// px) it was taken at. A press anywhere else on the control brings the handle's centre to the
// pointer at once. Either way the result is a position 0..1 along the track in the control's
// direction, clamped at the track's ends; the control turns it into its value and snaps that its
// own way (a slider to its range and whole numbers, a scroll bar to its steps). slider.h and
// scrollbar.h say how their tracks differ.
#pragma once

#include <optional>

#include "platform/base/math.h"
#include "platform/ui/rect_transform.h"

namespace squish {

// Which way a control runs. SliderDirection and ScrollbarDirection name the same four ways.
struct DragAxis {
    int axis = 0;           // 0 horizontal, 1 vertical
    bool reversed = false;  // the value grows right to left or top to bottom
};

template <class Direction>
[[nodiscard]] constexpr DragAxis DragAxisOf(Direction direction) {
    return {direction == Direction::LeftToRight || direction == Direction::RightToLeft ? 0 : 1,
            direction == Direction::RightToLeft || direction == Direction::TopToBottom};
}

// The track a handle slides along, as the control lays it out now.
struct HandleTrack {
    const RectTransform* rect = nullptr;  // none: there is nothing to slide along
    DragAxis along;
    // Part of the track's length the handle covers, 0..1: its centre travels over the rest, and a
    // handle as long as the track has nowhere to go.
    float handleSize = 0.0f;
};

class HandleDrag {
public:
    // The pointer went down at `pointer` (screen px). On `handle` (which may be none): keeps where
    // it took the handle and returns none, since taking the handle does not move it. Elsewhere:
    // the position that brings the handle's centre to the pointer.
    [[nodiscard]] std::optional<float> Press(const RectTransform* handle, const HandleTrack& track, Vector2 pointer);
    // The pointer moved to `pointer`: the position that puts the handle's centre at the pointer less
    // the grab offset, clamped to the track's ends. None when the handle cannot move.
    [[nodiscard]] std::optional<float> Drag(const HandleTrack& track, Vector2 pointer) const;

private:
    Vector2 grabOffset_;  // px from the handle's centre to where the pointer took it; zero off the handle
};

}  // namespace squish
