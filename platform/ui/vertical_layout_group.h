// A column layout: places the active children of its object one under another, top first, in
// sibling order, and can grow its own height to hold them (the content of a vertical list).
#pragma once

#include "platform/core/engine.h"
#include "platform/ui/rect_transform.h"

namespace squish {

struct LayoutPadding {
    float left = 0.0f, right = 0.0f, top = 0.0f, bottom = 0.0f;  // canvas units
};

// Each active child is anchored to the top, given the column's width (less the padding) when
// `childControlWidth`, keeps its own height, and sits `spacing` under the one before. Inactive
// children take no room. With `fitHeight`, the object's height becomes the column's (padding
// included), so a scroll view over it scrolls over every child. It lays out in the per-frame
// step and again in the late step, so a child shown by a routine or a click in this frame is in
// place before the frame is drawn.
class VerticalLayoutGroup : public Component {
public:
    LayoutPadding padding;
    float spacing = 0.0f;  // canvas units between children
    bool childControlWidth = true;
    bool fitHeight = true;

    void Update() override { Layout(); }
    void LateUpdate() override { Layout(); }
    // Places the children now.
    void Layout();
    // The column's height with the children as they are: padding, children and spacing.
    [[nodiscard]] float PreferredHeight() const;
};

}  // namespace squish
