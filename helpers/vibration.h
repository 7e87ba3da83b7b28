// Static vibrator helpers. They drive the platform's vibrator (platform/device.h), which is
// looked up once, on first use; where the platform has none they do nothing.
#pragma once

#include <cstdint>
#include <span>

namespace squish {

class Vibrator;

class Vibration {
public:
    // The platform's vibrator, set on the first use of any operation below.
    static inline Vibrator* vibrator = nullptr;

    // Vibrates for `milliseconds` ms.
    static void Vibrate(std::int64_t milliseconds);
    // Off/on durations in ms, starting with off; `repeat` = index to repeat from, -1 for once.
    static void Vibrate(std::span<const std::int64_t> pattern, int repeat);
    static void Cancel();
    [[nodiscard]] static bool HasVibrator();
    // The platform's own short handheld vibration.
    static void Vibrate();
};

}  // namespace squish
