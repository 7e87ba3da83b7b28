// The fall-off power of a jelly press, r^aoe, bit for bit what the system library's powf gives,
// with shortcuts that skip the call where they are proven to agree with it:
//   aoe = 0: 1 (powf(x, +-0) is 1 for every x but a signalling NaN, which a square root never
//            gives);
//   aoe = 1: r itself (a NaN goes to powf, which clears its sign);
//   aoe = 2: r * r, except where r * r lies within 2^-8 ulp of a rounding tie (there this
//            library's powf, accurate but not correctly rounded, may round the other way) or r
//            is outside [2^-50, 2^60) (near underflow, overflow, infinity, NaN): those go to powf.
// The aoe = 1 and aoe = 2 shortcuts are taken only with the GNU C library, where
// bench/exhaustive/pow_shortcut_check.cpp compares them with powf for every float r >= +0 and
// every quiet NaN (the only values a distance takes), in every kernel flavour; elsewhere powf
// is called. tests/simulation re-checks a broad sample and every tie.
#pragma once

#include <span>

namespace squish::kernels {

[[nodiscard]] float PressPower(float r, float aoe) noexcept;

// out[i] = PressPower(r[i], aoe), computed the way the press loops compute it in the active
// kernel flavour (for tests and the exhaustive check). Both spans have the same length.
void PressPowers(std::span<const float> r, std::span<float> out, float aoe) noexcept;

// Whether the aoe = 1 and aoe = 2 shortcuts are in this build.
[[nodiscard]] bool PowerShortcutsEnabled() noexcept;

}  // namespace squish::kernels
