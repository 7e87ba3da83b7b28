// Device services: the vibrator.
//
// A platform that can vibrate installs its own Vibrator with SetCurrent; every other platform
// (the desktop, tests) gets NullVibrator, which does nothing and says so once in the log.
#pragma once

#include <cstdint>
#include <span>

namespace squish {

class Vibrator {
public:
    virtual ~Vibrator() = default;

    // Whether the device has a vibrator at all.
    virtual bool HasVibrator() = 0;
    // Vibrates for `milliseconds` ms.
    virtual void Vibrate(std::int64_t milliseconds) = 0;
    // Alternating off/on durations in ms, starting with off; `repeat` is the index to repeat
    // from, -1 to play the pattern once.
    virtual void Vibrate(std::span<const std::int64_t> pattern, int repeat) = 0;
    virtual void Cancel() = 0;
    // The platform's own short vibration for handheld feedback.
    virtual void VibrateHandheld() = 0;

    // The vibrator of this process: the one installed with SetCurrent, else a NullVibrator.
    [[nodiscard]] static Vibrator& Current();
    // Installs `vibrator` (not owned; it must outlive its use). nullptr restores the null one.
    static void SetCurrent(Vibrator* vibrator);
};

// Does nothing. The first operation logs "Vibration is not available on this platform".
class NullVibrator final : public Vibrator {
public:
    bool HasVibrator() override;
    void Vibrate(std::int64_t milliseconds) override;
    void Vibrate(std::span<const std::int64_t> pattern, int repeat) override;
    void Cancel() override;
    void VibrateHandheld() override;

private:
    void NoteUse();
    bool noted_ = false;
};

}  // namespace squish
