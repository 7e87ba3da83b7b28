// The mesh shading loops in 8-lane AVX2 (see avx2_begin.inc). What this file shares with the
// rest of the program (shading_terms.h, the standard library) is included first and so stays
// baseline code.
#include "platform/mesh/kernels/shading_kernels.h"

#include <type_traits>

#if defined(SQUISH_KERNELS_X86)

#include "platform/base/simd/avx2_begin.inc"
#include "platform/mesh/kernels/shading_loops.h"

namespace squish::kernels::detail::shading_avx2 {

using Pack = ::squish::kernels::avx2::F8;
namespace loops = ::squish::kernels::avx2;

#include "platform/mesh/kernels/shading_flavour.inc"

}  // namespace squish::kernels::detail::shading_avx2

#include "platform/base/simd/avx2_end.inc"

#endif  // SQUISH_KERNELS_X86
