// The soft-body loops in 4-lane SSE2, the x86-64 baseline.
#include "simulation/kernels/kernel_entries.h"

#if defined(SQUISH_KERNELS_X86)

#include <cmath>

#include "platform/engine.h"

#define SQUISH_KERNEL_TARGET sse2
#include "platform/base/simd/simd_pack.h"
#include "simulation/kernels/kernel_loops.h"
#undef SQUISH_KERNEL_TARGET

namespace squish::kernels::detail::sse2 {

using Pack = ::squish::kernels::sse2::F4;
namespace loops = ::squish::kernels::sse2;

#include "simulation/kernels/kernel_flavour.inc"

}  // namespace squish::kernels::detail::sse2

#endif  // SQUISH_KERNELS_X86
