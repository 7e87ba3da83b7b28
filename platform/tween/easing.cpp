/*
 * Maps linear progress to eased progress with one closed formula per curve, keeping no state. The
 * Out curves mirror their In forms through u = 1 - t.
 */
#include "platform/tween/easing.h"

#include <algorithm>

namespace squish {

float Evaluate(Ease ease, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return 1.0f - (1.0f - t) * (1.0f - t);
        case Ease::InOutQuad: {
            // The halves meet at 0.5: t = 0.25 gives 0.125 and t = 0.75 gives 0.875.
            if (t < 0.5f) return 2.0f * t * t;
            float u = 1.0f - t;
            return 1.0f - 2.0f * u * u;
        }
        case Ease::InCubic: return t * t * t;
        case Ease::OutCubic: {
            float u = 1.0f - t;
            return 1.0f - u * u * u;
        }
        case Ease::InOutCubic: {
            if (t < 0.5f) return 4.0f * t * t * t;
            float u = 1.0f - t;
            return 1.0f - 4.0f * u * u * u;
        }
        case Ease::OutBack: {
            // The classic overshoot constant: the curve peaks about 10 % past the end.
            constexpr float c1 = 1.70158f;
            constexpr float c3 = c1 + 1.0f;
            // u runs from -1 to 0; t = 0.5 gives about 1.088, already past the end.
            float u = t - 1.0f;
            return 1.0f + c3 * u * u * u + c1 * u * u;
        }
    }
    return t;
}

}  // namespace squish
