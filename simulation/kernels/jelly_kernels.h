// The hot loops of the jelly soft body, over flat arrays of vertex state.
//
// Exactness: each loop performs, per vertex and per component, the same single-precision
// operations in the same order as the plain per-vertex formula (JellyVertex in jellyfier.h),
// so every flavour of kernel_isa.h gives the same bits as that formula. What is hoisted out of
// the loop is only what the formula computes identically for every vertex (the press point in
// the mesh's frame, 1 - dt * stiffness, 0 * targetElevation, ...). Two shortcuts are exact
// rewrites, each explained where it is made: the power for exponents 0, 1 and 2
// (press_power.h), and the follow test against a precomputed bound instead of a square root.
#pragma once

#include "platform/engine.h"
#include "simulation/kernels/jelly_press_constants.h"
#include "simulation/vector3_columns.h"

namespace squish::kernels {

// One press, with its point already brought into the mesh's local frame and the frame time it
// was made at.
struct JellyPress {
    Vector3 localPoint;
    float pressure = 0.0f;
    float targetElevation = 0.0f;
    float follow = 0.0f;
    float maxFollow = 0.0f;
    float aoe = 0.0f;
    float sum = 0.0f;
    float dt = 0.0f;  // s
};

// The vertex state of a jelly body: `count` vertices in columns.
struct JellyState {
    ColumnPointers position;
    ColumnPointers velocity;
    ConstColumnPointers rest;
    int count = 0;

    // Vertices [begin, end) as a state of their own.
    [[nodiscard]] JellyState Slice(int begin, int end) const {
        return {position + begin, velocity + begin, rest + begin, end - begin};
    }
};

// One step of every vertex i:
//   velocity -= ((position - rest) * bounceSpeed) * dt;  velocity *= (1 - dt * stiffness);
//   position += velocity * dt;  meshOut[i] = position  (meshOut holds `count` vectors).
void JellyStep(const JellyState& state, Vector3* meshOut, float bounceSpeed, float stiffness, float dt) noexcept;

// One press on every vertex (velocities only; positions are read):
//   d = position - p; r = |d|; f = pressure / (powf(r, aoe) + sum)  (powf: see PressPower);
//   velocity += d * (f * dt) + ((0, 0, 1) * targetElevation) * f;
//   F = ((D.x, D.y, 0) * follow) / r with D = position - rest; if |F| < maxFollow: velocity += F.
void JellyPressVertices(const JellyState& state, const JellyPress& press) noexcept;

// The presses of one frame, kept to be applied together in one pass over the vertices: each
// block of vertices takes every press in the order they were added before the next block is
// read. A vertex's press reads only that vertex's state, so the bits are those of pressing one
// press after another over all vertices. Fixed capacity: adding never allocates.
class JellyPressBatch {
public:
    static constexpr int kCapacity = 16;

    [[nodiscard]] int size() const { return count_; }
    [[nodiscard]] bool empty() const { return count_ == 0; }
    [[nodiscard]] bool full() const { return count_ == kCapacity; }
    // Keeps `press` (its loop constants made here, once). The batch must not be full.
    void Add(const JellyPress& press) noexcept;
    void Clear() {
        count_ = 0;
        allVector_ = true;
    }
    // Every press on the vertices of `state`, in order; state may be any slice of a body, and
    // the batch stays as it is (apply it to each slice, then Clear).
    void Apply(const JellyState& state) const noexcept;
    // Apply(state), then JellyStep(state, meshOut, bounceSpeed, stiffness, dt), in one pass: each
    // block of vertices takes the presses and the step while it is in registers. The same bits.
    void ApplyAndStep(const JellyState& state, Vector3* meshOut, float bounceSpeed, float stiffness,
                      float dt) const noexcept;

private:
    JellyPress presses_[kCapacity];
    detail::JellyPressConstants constants_[kCapacity];
    bool vector_[kCapacity] = {};  // false: the plain loop (a non-finite follow that could pass)
    bool allVector_ = true;        // every press so far has vector constants
    int count_ = 0;
};

// For bound > 0: the float t such that, for every float s >= 0 and for NaN,
//   std::sqrt(s) < bound  <=>  s < t.
// sqrtf is correctly rounded and so non-decreasing; t is the least float whose root reaches
// `bound` (+inf when none does), found by stepping from bound * bound.
[[nodiscard]] float SqrtLessThreshold(float bound) noexcept;

}  // namespace squish::kernels
