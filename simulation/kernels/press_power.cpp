/*
 * Raises press distances to the fall-off exponent, avoiding the library call where the exponent
 * allows a cheaper result. PowKindFor sorts the exponent, and PressPower acts on that for one
 * value. PressPowers hands whole spans to the AVX2 or SSE2 loops that ActiveIsa selects, and
 * otherwise calls PressPower element by element.
 */
#include "simulation/kernels/press_power.h"

#include <bit>
#include <cassert>
#include <cmath>
#include <cstdint>

#include "platform/base/simd/kernel_isa.h"
#include "simulation/kernels/kernel_entries.h"

namespace squish::kernels {

namespace detail {

namespace {
// The volatile pointer is loaded at each call, so the compiler cannot assume its target is powf
// and fold or expand the call itself.
float (*volatile gLibraryPow)(float, float) = powf;
}  // namespace

float LibraryPow(float r, float aoe) noexcept { return gLibraryPow(r, aoe); }

PowKind PowKindFor(float aoe) noexcept {
    if (aoe == 0.0f) return PowKind::One;  // -0 too
#if defined(SQUISH_POWER_SHORTCUTS)
    if (aoe == 1.0f) return PowKind::R;
    if (aoe == 2.0f) return PowKind::RSquared;
#endif
    return PowKind::Library;
}

}  // namespace detail

namespace {

// The lanes' test in scalar form (see kernel_entries.h): true where r * r may differ from powf.
bool SquareNeedsLibrary(float r) {
    // Negated so that a NaN, which fails both comparisons, also returns true.
    if (!(r >= detail::kSquareLow && r < detail::kSquareHigh)) return true;
    const float p = r * r;
    // Dekker's split: hi + lo is r, each short enough to multiply exactly, so err is the true
    // square minus its rounded value p.
    const float split = r * detail::kSplit;
    const float hi = split - (split - r);
    const float lo = r - hi;
    const float err = (((hi * hi - p) + hi * lo) + lo * hi) + lo * lo;
    // The exponent bits of p alone form a power of two, scaled here to half an ulp, the most that
    // rounding can be off; err close to it means a near tie.
    const float halfUlp =
        std::bit_cast<float>((std::bit_cast<std::int32_t>(p) & detail::kExponentBits) - detail::kHalfUlpShift);
    return std::fabs(err) >= halfUlp * detail::kNearTie;
}

}  // namespace

float PressPower(float r, float aoe) noexcept {
    switch (detail::PowKindFor(aoe)) {
        case detail::PowKind::One: return 1.0f;
        case detail::PowKind::R: return r == r ? r : detail::LibraryPow(r, aoe);
        case detail::PowKind::RSquared: return SquareNeedsLibrary(r) ? detail::LibraryPow(r, aoe) : r * r;
        case detail::PowKind::Library: break;
    }
    return detail::LibraryPow(r, aoe);
}

void PressPowers(std::span<const float> r, std::span<float> out, float aoe) noexcept {
    assert(r.size() == out.size() && "PressPowers: one output per input");
#if defined(SQUISH_KERNELS_X86)
    const Isa isa = ActiveIsa();
    if (isa == Isa::Avx2) return detail::avx2::PressPowers(r.data(), out.data(), static_cast<int>(r.size()), aoe);
    if (isa == Isa::Sse2) return detail::sse2::PressPowers(r.data(), out.data(), static_cast<int>(r.size()), aoe);
#endif
    for (size_t i = 0; i < r.size(); ++i) out[i] = PressPower(r[i], aoe);
}

bool PowerShortcutsEnabled() noexcept {
#if defined(SQUISH_POWER_SHORTCUTS)
    return true;
#else
    return false;
#endif
}

}  // namespace squish::kernels
