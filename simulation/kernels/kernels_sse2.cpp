// The soft-body loops in 4-lane SSE2, the x86-64 baseline.
#include "simulation/kernels/kernel_entries.h"

#if defined(SQUISH_KERNELS_X86)

#include <cmath>

#include "platform/math.h"

#define SQUISH_KERNEL_TARGET sse2
#include "simulation/kernels/simd_pack.h"
#include "simulation/kernels/kernel_loops.h"
#undef SQUISH_KERNEL_TARGET

namespace squish::kernels::detail::sse2 {

using Pack = ::squish::kernels::sse2::F4;
namespace loops = ::squish::kernels::sse2;

void JellyStep(const JellyState& s, Vector3* meshOut, float bounceSpeed, float damp, float dt) noexcept {
    loops::JellyStepLoop<Pack>(s, meshOut, bounceSpeed, damp, dt);
}

void JellyPress(const JellyState& s, const JellyPressConstants& c) noexcept { loops::JellyPressDispatch<Pack>(s, c); }

void DeformerStep(const DeformerState& s, float springForce, float damp, float dt, float dtOverScale) noexcept {
    loops::DeformerStepLoop<Pack>(s, springForce, damp, dt, dtOverScale);
}

void DeformerPress(const DeformerState& s, const DeformerPressConstants& c) noexcept {
    loops::DeformerPressLoop<Pack>(s, c);
}

void RippleStep(const float* source, float* dest, float* input, const float* blockers,
                const RippleConstants& c) noexcept {
    if (blockers)
        loops::RippleStepLoop<Pack, true>(source, dest, input, blockers, c);
    else
        loops::RippleStepLoop<Pack, false>(source, dest, input, nullptr, c);
}

void PressPowers(const float* r, float* out, int count, float aoe) noexcept {
    loops::PressPowersLoop<Pack>(r, out, count, aoe);
}

}  // namespace squish::kernels::detail::sse2

#endif  // SQUISH_KERNELS_X86
