// The pulsing "Loading..." label the scene loaders show while a load is pending.
#pragma once

#include <cmath>
#include <string_view>

#include "platform/ui.h"

namespace squish {

inline constexpr std::string_view kLoadingText = "Loading...";

// A triangle wave of `t`: rises from 0 to `length` and falls back over 2 * `length`.
[[nodiscard]] inline float PingPong(float t, float length) {
    const float cycle = std::fmod(std::fabs(t), 2.0f * length);
    return cycle <= length ? cycle : 2.0f * length - cycle;
}

// Keeps the label's red, green and blue and sets its alpha to the ping-pong of `gameTime` (s since
// the game started) with length 1: up from 0 to 1 in one second, back down in the next.
inline void PulseLabel(Text& label, float gameTime) { label.color.a = PingPong(gameTime, 1.0f); }

}  // namespace squish
