// The hot loops of the ripple surface (see meld_dynamic_ripple.h): the wave step over the grid
// and the displacement of the mesh. Same exactness rule as jelly_kernels.h.
#pragma once

#include <span>

#include "platform/engine.h"

namespace squish::kernels {

// One wave step from `source` into `dest` over the interior cells of a cols x rows grid
// (index y * cols + x), in row order:
//   input[i] = input[i] * inputdamp;
//   s = ((source[i-1] + source[i+1]) + source[i-cols]) + source[i+cols];
//   dest[i] = input[i] + (s * speed - dest[i]);  dest[i] = dest[i] * damping  (* blockers[i]).
// `blockers` empty: no obstruction factor. The outer ring is never written. Every span holds
// cols * rows values; source and dest are different buffers.
void RippleStep(std::span<const float> source, std::span<float> dest, std::span<float> input,
                std::span<const float> blockers, int cols, int rows, float speed, float damping,
                float inputdamp) noexcept;

// sverts[i] = verts[i] with component `component` (0 x, 1 y, 2 z) plus heights[cell[i]] * scale.
void RippleDisplace(std::span<const Vector3> verts, std::span<Vector3> sverts, std::span<const int> cell,
                    std::span<const float> heights, int component, float scale) noexcept;

}  // namespace squish::kernels
