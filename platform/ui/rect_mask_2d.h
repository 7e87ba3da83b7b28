// Masks: a rectangle its descendants draw in and the pointer reaches them in.
#pragma once

#include "platform/base/geometry.h"
#include "platform/core/engine.h"

namespace squish {

// Clips its descendants to its own rectangle: they draw only inside it and the pointer reaches
// them only there (the viewport of a scroll view carries one).
class RectMask2D : public Component {
public:
    SQUISH_COMPONENT_KIND(RectMask2D, Component, kind::kRectMask2D);
};

// The screen rectangle `object` is clipped to: the intersection of the RectMask2D rectangles
// above it (not its own). False when nothing clips it.
[[nodiscard]] bool ClipRectOf(const GameObject& object, Rect& clip);

}  // namespace squish
