// Private to simulation/kernels: the loop constants of one jelly press, prepared once per press
// (jelly_kernels.cpp) and read by every flavour's press loop.
#pragma once

#include "platform/engine.h"

namespace squish::kernels::detail {

// How the power r^aoe is formed inside a press loop.
enum class PowKind { One, R, RSquared, Library };  // aoe == 0, 1, 2, anything else (powf)

struct JellyPressConstants {
    Vector3 point;  // press point, mesh frame
    float pressure = 0.0f;
    float sum = 0.0f;
    float aoe = 0.0f;
    float dt = 0.0f;
    float elevationXY = 0.0f;  // 0 * targetElevation: x and y of (0, 0, 1) * targetElevation
    float elevationZ = 0.0f;   // 1 * targetElevation
    float follow = 0.0f;
    float followZ = 0.0f;      // 0 * follow (finite follow only: +0 or -0)
    float followBound = 0.0f;  // SqrtLessThreshold(maxFollow)
    PowKind pow = PowKind::Library;
    bool followOn = false;  // maxFollow > 0 and follow finite
};

// The constants of one jelly step.
struct JellyStepConstants {
    float bounceSpeed = 0.0f;
    float damp = 1.0f;  // 1 - dt * stiffness
    float dt = 0.0f;    // s
};

}  // namespace squish::kernels::detail
