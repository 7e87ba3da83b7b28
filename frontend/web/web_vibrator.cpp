/*
 * Hands vibration requests to navigator.vibrate, after the conversion functions have turned
 * durations and patterns into what the browser takes. Each call looks for the function first, so
 * without it a request does nothing.
 */
#include "frontend/web/web_vibrator.h"

#include <emscripten.h>

#include <vector>

#include "frontend/web/vibration_pattern.h"

namespace squish {

// The JavaScript in EM_ASM compares with == and != only: the C++ formatter splits === into "== =".
bool WebVibrator::HasVibrator() {
    return EM_ASM_INT({ return typeof navigator != 'undefined' && typeof navigator.vibrate == 'function' ? 1 : 0; }) !=
           0;
}

void WebVibrator::Vibrate(std::int64_t milliseconds) {
    EM_ASM(
        {
            if (navigator.vibrate) navigator.vibrate($0);
        },
        BrowserVibrationMs(milliseconds));
}

void WebVibrator::Vibrate(std::span<const std::int64_t> pattern, int repeat) {
    const std::vector<int> entries = BrowserVibrationPattern(pattern, repeat);
    // HEAP32 is indexed in 4-byte units, hence the shift: address 4096 is index 1024. The script
    // runs before EM_ASM returns, while `entries` is still alive.
    EM_ASM(
        {
            if (!navigator.vibrate) return;
            var pattern = [];
            for (var i = 0; i < $1; i++) pattern.push(HEAP32[($0 >> 2) + i]);
            navigator.vibrate(pattern);
        },
        entries.data(), static_cast<int>(entries.size()));
}

// A duration of 0 stops a running vibration.
void WebVibrator::Cancel() {
    EM_ASM({
        if (navigator.vibrate) navigator.vibrate(0);
    });
}

void WebVibrator::VibrateHandheld() { Vibrate(40); }

}  // namespace squish
