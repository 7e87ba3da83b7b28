/*
 * Keeps one process-wide vibrator pointer and hands out a do-nothing fallback whenever none is
 * installed, so callers of Current need no null check.
 */
#include "platform/core/device.h"

#include "platform/base/log.h"

namespace squish {

namespace {
Vibrator* installed = nullptr;
}  // namespace

Vibrator& Vibrator::Current() {
    static NullVibrator nullVibrator;
    return installed ? *installed : nullVibrator;
}

void Vibrator::SetCurrent(Vibrator* vibrator) { installed = vibrator; }

void NullVibrator::NoteUse() {
    // The flag lives in the object, so the shared fallback logs once.
    if (noted_) return;
    noted_ = true;
    Log::Info("Vibration is not available on this platform");
}

bool NullVibrator::HasVibrator() {
    NoteUse();
    return false;
}

void NullVibrator::Vibrate(std::int64_t) { NoteUse(); }
void NullVibrator::Vibrate(std::span<const std::int64_t>, int) { NoteUse(); }
void NullVibrator::Cancel() { NoteUse(); }
void NullVibrator::VibrateHandheld() { NoteUse(); }

}  // namespace squish
