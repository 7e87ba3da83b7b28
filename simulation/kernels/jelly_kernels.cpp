/*
 * Applies presses and spring steps to jelly vertices, picking a vector flavour at run time and
 * falling back to plain loops that define the expected result. Presses read positions and change
 * velocities; the step then damps those velocities and moves the vertices. A batch collects
 * presses with their constants already prepared, so that it can fuse them with the step into one
 * sweep. No vertex reads another, which is why the work can be cut into slices or tiles without
 * changing the outcome.
 */
#include "simulation/kernels/jelly_kernels.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>

#include "platform/base/simd/kernel_isa.h"
#include "simulation/kernels/kernel_entries.h"
#include "simulation/kernels/press_power.h"

namespace squish::kernels {

namespace {

Vector3 At(ColumnPointers c, int i) { return {c.x[i], c.y[i], c.z[i]}; }
Vector3 At(ConstColumnPointers c, int i) { return {c.x[i], c.y[i], c.z[i]}; }
void Put(ColumnPointers c, int i, Vector3 v) {
    c.x[i] = v.x;
    c.y[i] = v.y;
    c.z[i] = v.z;
}

// The plain press, vertex by vertex, with the press point brought in once (it is the same
// point for every vertex). The portable flavour, and the one for a non-finite `follow`.
void PressScalar(const JellyState& s, const JellyPress& press) {
    const Vector3 local = press.localPoint;
    const float dt = press.dt;
    for (int i = 0; i < s.count; ++i) {
        const Vector3 position = At(s.position, i);
        const Vector3 d = position - local;
        const float r = d.Magnitude();
        const float f = press.pressure / (PressPower(r, press.aoe) + press.sum);
        // The grouping of these products matches JellyVertex::ApplyPressureToVertex; regrouping
        // them could change the rounding and break the bit-for-bit agreement.
        Vector3 velocity = At(s.velocity, i) + (d * (f * dt) + (Vector3::Forward() * press.targetElevation) * f);
        const Vector3 displacement = position - At(s.rest, i);
        const Vector3 follow = (Vector3(displacement.x, displacement.y, 0.0f) * press.follow) / r;
        // A vertex exactly at the press point has r = 0, which makes the follow vector NaN; the
        // comparison is then false and no follow is added.
        if (follow.Magnitude() < press.maxFollow) velocity = velocity + follow;
        Put(s.velocity, i, velocity);
    }
}

void StepScalar(const JellyState& s, Vector3* out, float bounceSpeed, float damp, float dt) {
    for (int i = 0; i < s.count; ++i) {
        const Vector3 position = At(s.position, i);
        Vector3 velocity = At(s.velocity, i) - ((position - At(s.rest, i)) * bounceSpeed) * dt;
        velocity = velocity * damp;
        // Uses the velocity just updated, and writes out without a null test, so the caller must
        // supply it. From rest at position 1 with rest 0, bounceSpeed 60, damp 0.88 and dt 0.02,
        // velocity becomes -1.2, then -1.056, and the position 0.97888.
        out[i] = position + velocity * dt;
        Put(s.velocity, i, velocity);
        Put(s.position, i, out[i]);
    }
}

}  // namespace

// Finds the smallest float t whose square root is not below bound, so sqrt(x) < bound can be
// tested as x < t with the same answer. A bound of 0.5 gives 0.25.
float SqrtLessThreshold(float bound) noexcept {
    assert(bound > 0.0f && "SqrtLessThreshold: only for a positive bound (a bound <= 0 never passes)");
    constexpr float kInf = std::numeric_limits<float>::infinity();
    // Only a first guess, since the square may round, underflow to 0 or overflow to infinity; the
    // two loops correct it upwards, then downwards.
    float t = bound * bound;
    while (std::sqrt(t) < bound) t = std::nextafter(t, kInf);  // ends at +inf at the latest
    while (t > 0.0f) {
        const float below = std::nextafter(t, 0.0f);
        if (!(std::sqrt(below) >= bound)) break;
        t = below;
    }
    return t;
}

void JellyStep(const JellyState& state, Vector3* meshOut, float bounceSpeed, float stiffness, float dt) noexcept {
    if (state.count <= 0) return;
    const float damp = 1.0f - dt * stiffness;
#if defined(SQUISH_KERNELS_X86)
    switch (ActiveIsa()) {
        case Isa::Avx2: return detail::avx2::JellyStep(state, meshOut, bounceSpeed, damp, dt);
        case Isa::Sse2: return detail::sse2::JellyStep(state, meshOut, bounceSpeed, damp, dt);
        case Isa::Scalar: break;
    }
#endif
    StepScalar(state, meshOut, bounceSpeed, damp, dt);
}

namespace {

// The loop constants of one press; false when it must take the plain path (a non-finite
// `follow` that the test could let through).
bool Prepare(const JellyPress& press, detail::JellyPressConstants& c) {
    // |F| < maxFollow can only hold for maxFollow > 0 (|F| is >= 0 or NaN).
    const bool followCanPass = press.maxFollow > 0.0f;
    if (followCanPass && !std::isfinite(press.follow)) return false;
    c.point = press.localPoint;
    c.pressure = press.pressure;
    c.sum = press.sum;
    c.aoe = press.aoe;
    c.dt = press.dt;
    // Multiplying by 0 rather than storing 0 keeps what the plain formula yields for a negative or
    // non-finite elevation: a negative zero or NaN.
    c.elevationXY = 0.0f * press.targetElevation;
    c.elevationZ = 1.0f * press.targetElevation;
    c.pow = detail::PowKindFor(press.aoe);
    // When this is false the follow constants below are not filled in, and SqrtLessThreshold,
    // which requires a positive bound, is not called.
    c.followOn = followCanPass;
    if (followCanPass) {
        c.follow = press.follow;
        c.followZ = 0.0f * press.follow;
        c.followBound = SqrtLessThreshold(press.maxFollow);
    }
    return true;
}

}  // namespace

void JellyPressVertices(const JellyState& state, const JellyPress& press) noexcept {
    if (state.count <= 0) return;
    detail::JellyPressConstants c;
    const Isa isa = ActiveIsa();
    if (isa == Isa::Scalar || !Prepare(press, c)) return PressScalar(state, press);
#if defined(SQUISH_KERNELS_X86)
    if (isa == Isa::Avx2)
        detail::avx2::JellyPress(state, c);
    else
        detail::sse2::JellyPress(state, c);
#else
    PressScalar(state, press);
#endif
}

}  // namespace squish::kernels

namespace squish::kernels {

void JellyPressBatch::Add(const JellyPress& press) noexcept {
    assert(!full() && "JellyPressBatch::Add: the batch is full");
    // A press added to a full batch is dropped when asserts are off, so callers must empty it
    // first, as Jellyfier::ApplyPressureToPoint does.
    if (full()) return;
    presses_[count_] = press;
    vector_[count_] = Prepare(press, constants_[count_]);
    // One press that needs the plain path rules out the fused loop for the whole batch.
    allVector_ = allVector_ && vector_[count_];
    ++count_;
}

namespace {

// The fused loop in the active vector flavour; false where there is none (scalar, web build).
bool PressesAndStepVector(const JellyState& state, const detail::JellyPressConstants* presses, int count,
                          const detail::JellyStepConstants* step, Vector3* meshOut) {
#if defined(SQUISH_KERNELS_X86)
    switch (ActiveIsa()) {
        case Isa::Avx2: detail::avx2::JellyPressesAndStep(state, presses, count, step, meshOut); return true;
        case Isa::Sse2: detail::sse2::JellyPressesAndStep(state, presses, count, step, meshOut); return true;
        case Isa::Scalar: break;
    }
#else
    (void)state, (void)presses, (void)count, (void)step, (void)meshOut;
#endif
    return false;
}

}  // namespace

void JellyPressBatch::Apply(const JellyState& state) const noexcept {
    if (count_ == 0 || state.count <= 0) return;
    // The null step asks for presses alone: velocities change, but no vertex moves and no mesh is
    // written.
    if (allVector_ && PressesAndStepVector(state, constants_, count_, nullptr, nullptr)) return;
    // 512 vertices of position, rest and velocity (18 KB) stay in the L1 cache between presses.
    constexpr int kTile = 512;
    const Isa isa = ActiveIsa();
    // Each tile takes all presses, in the order they were added, before the next tile starts. With
    // 1200 vertices the tiles are 0 to 512, 512 to 1024 and 1024 to 1200.
    for (int begin = 0; begin < state.count; begin += kTile) {
        const JellyState tile = state.Slice(begin, std::min(state.count, begin + kTile));
        for (int k = 0; k < count_; ++k) {
            if (isa == Isa::Scalar || !vector_[k]) {
                PressScalar(tile, presses_[k]);
                continue;
            }
#if defined(SQUISH_KERNELS_X86)
            if (isa == Isa::Avx2)
                detail::avx2::JellyPress(tile, constants_[k]);
            else
                detail::sse2::JellyPress(tile, constants_[k]);
#else
            PressScalar(tile, presses_[k]);
#endif
        }
    }
}

// Leaves the batch unchanged, so Jellyfier::UpdateVertices can call it for several slices and
// clear the presses once after the last. Unlike Apply, it does not return early on an empty batch,
// because the step must run on frames without a press too.
void JellyPressBatch::ApplyAndStep(const JellyState& state, Vector3* meshOut, float bounceSpeed, float stiffness,
                                   float dt) const noexcept {
    if (state.count <= 0) return;
    if (allVector_) {
        const detail::JellyStepConstants step{bounceSpeed, 1.0f - dt * stiffness, dt};
        if (PressesAndStepVector(state, constants_, count_, &step, meshOut)) return;
    }
    // Presses must come before the step, so that their velocity is damped and moves the vertices
    // in this same frame, as in the fused loop.
    Apply(state);
    JellyStep(state, meshOut, bounceSpeed, stiffness, dt);
}

}  // namespace squish::kernels
