// Pictures of the designer's buttons: a slime ball drawn from the very materials the preview
// and the play scene use (body texture and tiling, tint, highlight, reflection cubemap, and an
// optional decoration layer over it), lit the way the scenes light their slimes. Made on the CPU
// when the scene is built, so the buttons show what a choice will look like.
#pragma once

#include <memory>

#include "platform/render.h"

namespace squish {

// A `size` x `size` px picture (transparent around the ball, with a soft shadow below it) of a
// ball drawn with `body`, and `decoration` blended over it when given. Same materials, same pixels.
[[nodiscard]] std::shared_ptr<Sprite> RenderSlimePicture(const Material& body, const Material* decoration, int size);

}  // namespace squish
