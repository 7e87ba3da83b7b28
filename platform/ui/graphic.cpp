/*
 * Works out what a graphic shows: its alpha after the groups above it, and the rectangle a sprite
 * fills when its aspect is kept.
 */
#include "platform/ui/graphic.h"

#include "platform/render/texture.h"
#include "platform/ui/canvas_group.h"

namespace squish {

float Graphic::EffectiveAlpha() const { return color.a * GroupStateOf(gameObject()).alpha; }

Rect Image::DrawRect() const {
    const RectTransform* rt = rectTransform();
    if (!rt) return {};
    Rect r = rt->ScreenRect();
    // Zero sizes return early because both aspects divide by a height.
    if (!preserveAspect || !sprite || sprite->rect.width <= 0.0f || sprite->rect.height <= 0.0f || r.width <= 0.0f ||
        r.height <= 0.0f)
        return r;
    const float spriteAspect = sprite->rect.width / sprite->rect.height;
    const float rectAspect = r.width / r.height;
    // A sprite wider than the rectangle keeps the full width: 200x100 in a 100x100 rectangle gives
    // h = 50, moved in by 25 to centre it.
    if (spriteAspect > rectAspect) {
        const float h = r.width / spriteAspect;
        return {r.x, r.y + (r.height - h) * 0.5f, r.width, h};
    }
    const float w = r.height * spriteAspect;
    return {r.x + (r.width - w) * 0.5f, r.y, w, r.height};
}

}  // namespace squish
