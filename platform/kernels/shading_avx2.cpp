// The mesh shading loops in 8-lane AVX2. This file alone is compiled for AVX2 (by the pragmas
// below) and its code runs only when kernel_isa.cpp found AVX2 on the processor. What it shares
// with the rest of the program (shading_terms.h, the standard library) is included before the
// pragmas and so stays baseline code; what is compiled for AVX2 lives in namespaces of its own.
// No FMA: the target is "avx2" only, and the build forbids contraction besides.
#include "platform/kernels/shading_kernels.h"

#include <type_traits>

#if defined(SQUISH_KERNELS_X86)

#include <immintrin.h>

#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2")
#endif

#define SQUISH_KERNEL_TARGET avx2
#define SQUISH_KERNEL_WITH_AVX2 1
#include "platform/kernels/simd_pack.h"
#include "platform/kernels/shading_loops.h"
#undef SQUISH_KERNEL_WITH_AVX2
#undef SQUISH_KERNEL_TARGET

namespace squish::kernels::detail::shading_avx2 {

using Pack = ::squish::kernels::avx2::F8;
namespace loops = ::squish::kernels::avx2;

#include "platform/kernels/shading_flavour.inc"

}  // namespace squish::kernels::detail::shading_avx2

#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif

#endif  // SQUISH_KERNELS_X86
