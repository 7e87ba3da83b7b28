// Private to simulation/kernels: the per-flavour entry points behind the public kernels, and the
// loop constants the public functions prepare once per call (see jelly_kernels.h and friends
// for what the loops compute).
#pragma once

#include <cmath>  // also defines __GLIBC__ where the C library is glibc

#include "platform/base/simd/kernel_isa.h"  // SQUISH_KERNELS_X86
#include "platform/engine.h"
#include "simulation/kernels/deformer_kernels.h"
#include "simulation/kernels/jelly_kernels.h"
#include "simulation/kernels/jelly_press_constants.h"

// The r and r * r shortcuts of press_power.h are proven against glibc's powf only.
#if defined(__GLIBC__)
#define SQUISH_POWER_SHORTCUTS 1
#endif

namespace squish::kernels::detail {

[[nodiscard]] PowKind PowKindFor(float aoe) noexcept;

// The C library's powf, called so that the compiler cannot see the exponent: where it knows
// aoe == 2 it would otherwise replace powf(r, aoe) by r * r, which is not what powf returns
// for every r (see press_power.h).
[[nodiscard]] float LibraryPow(float r, float aoe) noexcept;

// r * r is used for powf(r, 2) only for r in [kSquareLow, kSquareHigh) (r * r and the split
// below stay normal and finite there) and when the exact error of r * r, found with Dekker's
// split (r * 4097), is below kNearTie half-ulps of r * r. The same float operations run in
// the scalar PressPower and in every lane.
inline constexpr float kSquareLow = 0x1p-50f;
inline constexpr float kSquareHigh = 0x1p60f;
inline constexpr float kSplit = 4097.0f;       // 2^12 + 1
inline constexpr float kNearTie = 0.9921875f;  // 1 - 2^-7: within 2^-8 ulp of a tie
inline constexpr int kExponentBits = 0x7F800000;
inline constexpr int kHalfUlpShift = 24 << 23;  // exponent of r * r minus 24: its half ulp

struct DeformerPressConstants {
    Vector3 point;  // press point, mesh frame
    float force = 0.0f;
    float uniformScale = 1.0f;
    float dt = 0.0f;
};

// The same loops, once per flavour: namespaces sse2 and avx2 (kernels_sse2.cpp,
// kernels_avx2.cpp). Calling an avx2 one on a processor without AVX2 is a programming mistake;
// the public functions dispatch on ActiveIsa().
namespace sse2 {
void JellyStep(const JellyState& s, Vector3* meshOut, float bounceSpeed, float damp, float dt) noexcept;
void JellyPress(const JellyState& s, const JellyPressConstants& c) noexcept;
void JellyPressesAndStep(const JellyState& s, const JellyPressConstants* presses, int pressCount,
                         const JellyStepConstants* step, Vector3* meshOut) noexcept;
void DeformerStep(const DeformerState& s, float springForce, float damp, float dt, float dtOverScale,
                  Vector3* meshOut) noexcept;
void DeformerPress(const DeformerState& s, const DeformerPressConstants& c) noexcept;
void PressPowers(const float* r, float* out, int count, float aoe) noexcept;
}  // namespace sse2

namespace avx2 {
void JellyStep(const JellyState& s, Vector3* meshOut, float bounceSpeed, float damp, float dt) noexcept;
void JellyPress(const JellyState& s, const JellyPressConstants& c) noexcept;
void JellyPressesAndStep(const JellyState& s, const JellyPressConstants* presses, int pressCount,
                         const JellyStepConstants* step, Vector3* meshOut) noexcept;
void DeformerStep(const DeformerState& s, float springForce, float damp, float dt, float dtOverScale,
                  Vector3* meshOut) noexcept;
void DeformerPress(const DeformerState& s, const DeformerPressConstants& c) noexcept;
void PressPowers(const float* r, float* out, int count, float aoe) noexcept;
}  // namespace avx2

}  // namespace squish::kernels::detail
