// The ripple's loops in 4-lane SSE2, the x86-64 baseline.
#include "simulation/kernels/ripple_entries.h"

#if defined(SQUISH_KERNELS_X86)

#include <bit>
#include <cstdint>
#include <limits>

#include "platform/engine.h"
#include "platform/mesh.h"

#define SQUISH_KERNEL_TARGET sse2
#include "platform/base/simd/simd_pack.h"
#include "simulation/kernels/ripple_loops.h"
#undef SQUISH_KERNEL_TARGET

namespace squish::kernels::detail::ripple_sse2 {

using Pack = ::squish::kernels::sse2::F4;
namespace loops = ::squish::kernels::sse2;

#include "simulation/kernels/ripple_flavour.inc"

}  // namespace squish::kernels::detail::ripple_sse2

#endif  // SQUISH_KERNELS_X86
