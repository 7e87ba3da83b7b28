/*
 * Turns a pointer position into a handle position 0..1; Press sets the grab offset that later Drag
 * calls subtract.
 */
#include "platform/ui/handle_drag.h"

#include "platform/ui/ui_math.h"

namespace squish {

std::optional<float> HandleDrag::Press(const RectTransform* handle, const HandleTrack& track, Vector2 pointer) {
    // Cleared first, so an earlier grab cannot shift a press beside the handle.
    grabOffset_ = {};
    if (handle) {
        const Rect h = handle->ScreenRect();
        if (h.Contains(pointer)) {
            grabOffset_ = pointer - h.center();
            return std::nullopt;
        }
    }
    return Drag(track, pointer);
}

std::optional<float> HandleDrag::Drag(const HandleTrack& track, Vector2 pointer) const {
    if (!track.rect) return std::nullopt;
    const Rect r = track.rect->ScreenRect();
    const int axis = track.along.axis;
    const float length = AxisLength(r, axis);
    if (length <= 0.0f || track.handleSize >= 1.0f) return std::nullopt;
    const float centre = (Axis(pointer - grabOffset_, axis) - AxisStart(r, axis)) / length;
    // On a 200 px track starting at 100 with handleSize 0.2, a pointer at 160 gives centre 0.3 and
    // (0.3 - 0.1) / 0.8 = 0.25.
    const float at = Clamp01((centre - track.handleSize * 0.5f) / (1.0f - track.handleSize));
    return track.along.reversed ? 1.0f - at : at;
}

}  // namespace squish
