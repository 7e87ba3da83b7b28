/*
 * Forwards each static helper to the one platform vibrator that Device() finds and shares through
 * Vibration::vibrator.
 */
#include "helpers/vibration.h"

#include "platform/device.h"

namespace squish {

namespace {
Vibrator& Device() {
    // Only a null pointer triggers the look-up, so a vibrator assigned beforehand is used as it
    // is.
    if (!Vibration::vibrator) Vibration::vibrator = &Vibrator::Current();
    return *Vibration::vibrator;
}
}  // namespace

void Vibration::Vibrate(std::int64_t milliseconds) { Device().Vibrate(milliseconds); }
void Vibration::Vibrate(std::span<const std::int64_t> pattern, int repeat) { Device().Vibrate(pattern, repeat); }
void Vibration::Cancel() { Device().Cancel(); }
bool Vibration::HasVibrator() { return Device().HasVibrator(); }
void Vibration::Vibrate() { Device().VibrateHandheld(); }

}  // namespace squish
