// Easing curves: progress 0..1 in, eased progress out (0 at 0, 1 at 1; OutBack passes 1 on
// the way, by up to about 10 %).
#pragma once

namespace squish {

enum class Ease { Linear, InQuad, OutQuad, InOutQuad, InCubic, OutCubic, InOutCubic, OutBack };

// `t` is clamped to 0..1 first.
[[nodiscard]] float Evaluate(Ease ease, float t);

}  // namespace squish
