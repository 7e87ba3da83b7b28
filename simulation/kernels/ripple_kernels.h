// The hot loops of the ripple surface (see meld_dynamic_ripple.h): the wave step over the grid
// and the displacement of the mesh, written straight into the mesh's vertex array. Same
// exactness rule as jelly_kernels.h: every flavour (platform/base/simd/kernel_isa.h) and every
// size of JobPool::Shared() gives the bits of the plain formula.
//
// Grids of at least kRipplePieceCells cells and meshes of at least kRipplePieceVertices vertices
// run in pieces on JobPool::Shared() (rows of the grid, runs of vertices); smaller ones, like the
// game's 101 x 101 pools, run on the caller alone.
#pragma once

#include <span>

#include "platform/engine.h"
#include "platform/mesh.h"

namespace squish::kernels {

inline constexpr int kRipplePieceCells = 32768;     // cells of one piece of the wave step (128 KiB a buffer)
inline constexpr int kRipplePieceVertices = 32768;  // vertices of one piece of the displacement

// One wave step from `source` into `dest` over the interior cells of a cols x rows grid
// (index y * cols + x), in row order:
//   input[i] = input[i] * inputdamp;
//   s = ((source[i-1] + source[i+1]) + source[i-cols]) + source[i+cols];
//   dest[i] = input[i] + (s * speed - dest[i]);  dest[i] = dest[i] * damping  (* blockers[i]).
// `blockers` empty: no obstruction factor. The outer ring is never written. Every span holds
// cols * rows values; source and dest are different buffers.
// Returns true when some new height differs, in its bits, from the one it replaced in `dest`.
bool RippleStep(std::span<const float> source, std::span<float> dest, std::span<float> input,
                std::span<const float> blockers, int cols, int rows, float speed, float damping,
                float inputdamp) noexcept;

// out[i] = verts[i] with component `component` (0 x, 1 y, 2 z) plus heights[cell[i]] * scale, for
// every i; the other two components are copied bit for bit. `out` may be a mesh's own vertex
// array (it must not overlap `verts`). With `bounds`, the lanes of that component are replaced by
// the extremes of the new values, found as LaneBounds finds them (vertex i in lane
// i % kBoundsLanes), so that bounds->Result() is what Mesh::RecalculateBounds() gives once the
// other two axes hold the lanes of the rest shape. Every cell[i] indexes `heights`.
void RippleDisplace(std::span<const Vector3> verts, std::span<Vector3> out, std::span<const int> cell,
                    std::span<const float> heights, int component, float scale, LaneBounds* bounds) noexcept;

}  // namespace squish::kernels
