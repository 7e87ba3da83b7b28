// The device helpers' vibrator on the page: the browser's vibration call (navigator.vibrate),
// where the browser has one (phones' Chromium-based browsers do; desktop ones and Safari do not).
#pragma once

#include "platform/device.h"

namespace squish {

class WebVibrator final : public Vibrator {
public:
    bool HasVibrator() override;
    void Vibrate(std::int64_t milliseconds) override;
    // As BrowserVibrationPattern converts it (the browser has no repeat).
    void Vibrate(std::span<const std::int64_t> pattern, int repeat) override;
    void Cancel() override;
    void VibrateHandheld() override;  // 40 ms, a light tick
};

}  // namespace squish
