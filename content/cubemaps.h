// Procedural reflection environments ("_Cube"): a soft studio sky with a few bright soft boxes
// that the slimes mirror as wet highlights.
#pragma once

#include <memory>

#include "platform/engine.h"
#include "platform/render.h"

namespace squish {

// The sky stays below white so that only the soft boxes reach it: the renderer reads
// near-white texels as lamps much brighter than the sky.
struct StudioStyle {
    Color zenith{0.72f, 0.74f, 0.82f, 1};  // straight up
    Color horizon{0.8f, 0.72f, 0.76f, 1};  // around the middle
    Color ground{0.42f, 0.36f, 0.42f, 1};  // below
    Color lamp{1.0f, 1.0f, 1.0f, 1};       // soft boxes
};

// The world direction whose reflection the renderer reads from texel (x, y) of `face` (rows
// from the bottom, as Cubemap stores them). Follows GL's cube face layout, which is how the
// renderer uploads faces; fill a cubemap through this and it shows what you meant.
[[nodiscard]] Vector3 CubemapTexelDirection(CubemapFace face, int x, int y, int size);

// A studio environment of `size` x `size` faces.
[[nodiscard]] std::shared_ptr<Cubemap> MakeStudioCubemap(const StudioStyle& style, int size = 128);

// The environment of a predefined slime look `index` 0, 1, 2, ... (tinted to go with the body
// texture of the same index).
[[nodiscard]] StudioStyle PredefinedStudioStyle(int index);

}  // namespace squish
