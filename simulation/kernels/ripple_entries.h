// Private to simulation/kernels: the per-flavour entry points behind ripple_kernels.h. Each works
// on one piece: rows [y0, y1) of the wave step, vertices [begin, end) of the displacement.
#pragma once

#include "platform/base/simd/kernel_isa.h"  // SQUISH_KERNELS_X86
#include "platform/engine.h"
#include "platform/mesh.h"

namespace squish::kernels::detail {

struct RippleStepPiece {
    const float* source = nullptr;
    float* dest = nullptr;
    float* input = nullptr;
    const float* blockers = nullptr;  // null: no obstruction factor
    int cols = 0;
    int y0 = 0, y1 = 0;  // interior rows of this piece, 1 <= y0 <= y1 <= rows - 1
    float speed = 0.0f, damping = 0.0f, inputdamp = 0.0f;
};

struct RippleDisplacePiece {
    const Vector3* verts = nullptr;
    Vector3* out = nullptr;
    const int* cell = nullptr;
    const float* heights = nullptr;
    int begin = 0, end = 0;  // begin is a multiple of kBoundsLanes, so lanes are vertex i % kBoundsLanes
    int component = 1;
    float scale = 1.0f;
};

// The extremes of the displaced component in the lanes of LaneBounds, from +inf / -inf.
struct RippleLanes {
    float lo[kBoundsLanes], hi[kBoundsLanes];
};

// Both return or fill what ripple_kernels.h's functions do for their piece: RippleStepRows
// whether a height changed its bits, RippleDisplaceRange the piece's lanes.
#define SQUISH_RIPPLE_FLAVOUR(ns)                                                        \
    namespace ns {                                                                       \
    bool RippleStepRows(const RippleStepPiece& p) noexcept;                              \
    void RippleDisplaceRange(const RippleDisplacePiece& p, RippleLanes& lanes) noexcept; \
    }
SQUISH_RIPPLE_FLAVOUR(ripple_scalar)
#if defined(SQUISH_KERNELS_X86)
SQUISH_RIPPLE_FLAVOUR(ripple_sse2)
SQUISH_RIPPLE_FLAVOUR(ripple_avx2)
#endif
#undef SQUISH_RIPPLE_FLAVOUR

}  // namespace squish::kernels::detail
