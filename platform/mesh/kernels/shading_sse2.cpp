// The mesh shading loops in 4-lane SSE2, the x86-64 baseline.
#include "platform/mesh/kernels/shading_kernels.h"

#include <type_traits>

#if defined(SQUISH_KERNELS_X86)

#define SQUISH_KERNEL_TARGET sse2
#include "platform/base/simd/simd_pack.h"
#include "platform/mesh/kernels/shading_loops.h"
#undef SQUISH_KERNEL_TARGET

namespace squish::kernels::detail::shading_sse2 {

using Pack = ::squish::kernels::sse2::F4;
namespace loops = ::squish::kernels::sse2;

#include "platform/mesh/kernels/shading_flavour.inc"

}  // namespace squish::kernels::detail::shading_sse2

#endif  // SQUISH_KERNELS_X86
