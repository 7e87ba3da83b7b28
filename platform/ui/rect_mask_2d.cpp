/*
 * Walks from an object's parent up to the root and intersects the screen rectangles of the enabled
 * masks it meets.
 */
#include "platform/ui/rect_mask_2d.h"

#include <algorithm>

#include "platform/ui/rect_transform.h"

namespace squish {

bool ClipRectOf(const GameObject& object, Rect& clip) {
    bool clipped = false;
    for (const Transform* t = object.transform().parent(); t; t = t->parent()) {
        const GameObject& o = t->gameObject();
        const RectMask2D* mask = o.GetComponent<RectMask2D>();
        const RectTransform* rt = o.GetComponent<RectTransform>();
        if (!mask || !mask->enabled() || !rt) continue;
        const Rect r = rt->ScreenRect();
        if (!clipped) {
            clip = r;
            clipped = true;
            continue;
        }
        const float x0 = std::max(clip.x, r.x), y0 = std::max(clip.y, r.y);
        const float x1 = std::min(clip.xMax(), r.xMax()), y1 = std::min(clip.yMax(), r.yMax());
        // Masks that do not overlap give an empty rectangle, not a negative one: 0..10 against
        // 20..30 yields x0 = 20, x1 = 10 and width 0.
        clip = {x0, y0, std::max(x1 - x0, 0.0f), std::max(y1 - y0, 0.0f)};
    }
    return clipped;
}

}  // namespace squish
