// The ripple's loops in 8-lane AVX2 (see platform/base/simd/avx2_begin.inc: no per-file flags).
// What this file shares with the rest of the program is included first and stays baseline code.
#include "simulation/kernels/ripple_entries.h"

#if defined(SQUISH_KERNELS_X86)

#include <bit>
#include <cstdint>
#include <limits>

#include "platform/engine.h"
#include "platform/mesh.h"

#include "platform/base/simd/avx2_begin.inc"
#include "simulation/kernels/ripple_loops.h"

namespace squish::kernels::detail::ripple_avx2 {

using Pack = ::squish::kernels::avx2::F8;
namespace loops = ::squish::kernels::avx2;

#include "simulation/kernels/ripple_flavour.inc"

}  // namespace squish::kernels::detail::ripple_avx2

#include "platform/base/simd/avx2_end.inc"

#endif  // SQUISH_KERNELS_X86
