// The soft-body loops in 8-lane AVX2 (see platform/kernels/avx2_begin.inc: the build needs no
// per-file flags). Everything this file shares with the rest of the program (the standard
// library, platform/engine.h) is included first and so stays baseline code; what is compiled for
// AVX2 lives in namespaces of its own (kernels::avx2, kernels::detail::avx2).
#include "simulation/kernels/kernel_entries.h"

#if defined(SQUISH_KERNELS_X86)

#include <cmath>

#include "platform/engine.h"

#include "platform/base/simd/avx2_begin.inc"
#include "simulation/kernels/kernel_loops.h"

namespace squish::kernels::detail::avx2 {

using Pack = ::squish::kernels::avx2::F8;
namespace loops = ::squish::kernels::avx2;

#include "simulation/kernels/kernel_flavour.inc"

}  // namespace squish::kernels::detail::avx2

#include "platform/base/simd/avx2_end.inc"

#endif  // SQUISH_KERNELS_X86
