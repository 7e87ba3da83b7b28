// The hot loops of the spring mesh deformer, over its flat arrays (see mesh_deformer.h).
// Same exactness rule as jelly_kernels.h: per vertex and component, the operations of the plain
// formula in its order; only values that are the same for every vertex are formed once.
#pragma once

#include "platform/engine.h"
#include "simulation/vector3_columns.h"

namespace squish::kernels {

// The vertex state of a deformer: `count` vertices in columns.
struct DeformerState {
    ColumnPointers displaced;
    ColumnPointers velocity;
    ConstColumnPointers original;
    int count = 0;

    // Vertices [begin, end) as a state of their own.
    [[nodiscard]] DeformerState Slice(int begin, int end) const {
        return {displaced + begin, velocity + begin, original + begin, end - begin};
    }
};

// One step of every vertex i:
//   v = velocity[i] - ((displaced[i] - original[i]) * springForce) * dt;  v = v * (1 - damping * dt);
//   velocity[i] = v;  displaced[i] = displaced[i] + v * (dt / uniformScale);
//   meshOut[i] = displaced[i] when meshOut is given.
void DeformerStep(const DeformerState& state, float springForce, float damping, float uniformScale, float dt,
                  Vector3* meshOut = nullptr) noexcept;

// One press at `localPoint` (mesh frame) on every vertex i:
//   q = (displaced[i] - localPoint) * uniformScale;  f = dt * (force / (|q|^2 + 1));
//   velocity[i] = velocity[i] + unit(q) * f, unit(q) = q / |q|, or zero when |q| <= 1e-5.
void DeformerPressVertices(const DeformerState& state, Vector3 localPoint, float force, float uniformScale,
                           float dt) noexcept;

}  // namespace squish::kernels
