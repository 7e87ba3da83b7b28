/*
 * Steps and presses the vertices of a spring mesh held in separate x, y and z columns. Each entry
 * point returns early on an empty state, then hands over to the active vector flavour or falls
 * through to a plain loop. A press changes velocities only; the step turns them into positions.
 */
#include "simulation/kernels/deformer_kernels.h"

#include <cassert>

#include "platform/base/simd/kernel_isa.h"
#include "simulation/kernels/kernel_entries.h"

namespace squish::kernels {

namespace {
Vector3 At(ColumnPointers c, int i) { return {c.x[i], c.y[i], c.z[i]}; }
void Put(ColumnPointers c, int i, Vector3 v) {
    c.x[i] = v.x;
    c.y[i] = v.y;
    c.z[i] = v.z;
}
}  // namespace

void DeformerStep(const DeformerState& state, float springForce, float damping, float uniformScale, float dt,
                  Vector3* meshOut) noexcept {
    if (state.count <= 0) return;
    const float damp = 1.0f - damping * dt;
    const float dtOverScale = dt / uniformScale;
#if defined(SQUISH_KERNELS_X86)
    switch (ActiveIsa()) {
        case Isa::Avx2: return detail::avx2::DeformerStep(state, springForce, damp, dt, dtOverScale, meshOut);
        case Isa::Sse2: return detail::sse2::DeformerStep(state, springForce, damp, dt, dtOverScale, meshOut);
        case Isa::Scalar: break;
    }
#endif
    // The new velocity moves the vertex in the same step. From rest, displaced 1 from original 0
    // with springForce 20, damping 5, dt 0.02 and uniformScale 2, velocity goes to -0.4, then
    // -0.36 after damping, and the position to 0.9964.
    for (int i = 0; i < state.count; ++i) {
        const Vector3 displaced = At(state.displaced, i);
        const Vector3 original{state.original.x[i], state.original.y[i], state.original.z[i]};
        Vector3 velocity = At(state.velocity, i) - ((displaced - original) * springForce) * dt;
        velocity = velocity * damp;
        Put(state.velocity, i, velocity);
        const Vector3 moved = displaced + velocity * dtOverScale;
        Put(state.displaced, i, moved);
        if (meshOut) meshOut[i] = moved;
    }
}

void DeformerPressVertices(const DeformerState& state, Vector3 localPoint, float force, float uniformScale,
                           float dt) noexcept {
    if (state.count <= 0) return;
#if defined(SQUISH_KERNELS_X86)
    const Isa isa = ActiveIsa();
    if (isa != Isa::Scalar) {
        detail::DeformerPressConstants c;
        c.point = localPoint;
        c.force = force;
        c.uniformScale = uniformScale;
        c.dt = dt;
        if (isa == Isa::Avx2)
            detail::avx2::DeformerPress(state, c);
        else
            detail::sse2::DeformerPress(state, c);
        return;
    }
#endif
    for (int i = 0; i < state.count; ++i) {
        const Vector3 q = (At(state.displaced, i) - localPoint) * uniformScale;
        // Adding 1 keeps the divisor at 1 or more, so a vertex right at the point causes no
        // division by zero. With force 10 and |q| = 3, f is 10 / 10 = 1, and 0.02 after a dt of
        // 0.02.
        float f = force / (q.SqrMagnitude() + 1.0f);
        f = dt * f;
        Put(state.velocity, i, At(state.velocity, i) + q.Normalized() * f);
    }
}

}  // namespace squish::kernels
