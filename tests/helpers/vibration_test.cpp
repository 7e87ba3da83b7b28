/*
 * Checks that the static Vibration functions pass their calls on to a platform Vibrator, and what
 * happens when there is none. Vibration holds a plain static pointer to the device: a test either
 * sets it directly or leaves it null, so that the first call looks up the vibrator installed with
 * SetCurrent. That state outlives a test, so each one that sets it clears it at the end.
 */
#include "helpers/vibration.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/device.h"
#include "platform/engine.h"

namespace squish {
namespace {

// Writes each call as text into one list, so a single comparison checks the calls, their arguments
// and their order.
class RecordingVibrator : public Vibrator {
public:
    std::vector<std::string> calls;
    bool HasVibrator() override {
        calls.push_back("has");
        return true;
    }
    void Vibrate(std::int64_t ms) override { calls.push_back("vibrate " + std::to_string(ms)); }
    void Vibrate(std::span<const std::int64_t> pattern, int repeat) override {
        std::string c = "pattern";
        for (auto ms : pattern) c.append(" ").append(std::to_string(ms));
        calls.push_back(c + " repeat " + std::to_string(repeat));
    }
    void Cancel() override { calls.push_back("cancel"); }
    void VibrateHandheld() override { calls.push_back("handheld"); }
};

TEST(Vibration, OperationsReachThePlatformVibrator) {
    RecordingVibrator device;
    Vibration::vibrator = &device;
    Vibration::Vibrate(250);
    const std::int64_t pattern[] = {0, 100, 50, 200};
    Vibration::Vibrate(pattern, -1);
    EXPECT_TRUE(Vibration::HasVibrator());
    Vibration::Vibrate();
    Vibration::Cancel();
    EXPECT_EQ(device.calls,
              (std::vector<std::string>{"vibrate 250", "pattern 0 100 50 200 repeat -1", "has", "handheld", "cancel"}));
    // The device lives on this function's stack, so the static pointer must not outlast it.
    Vibration::vibrator = nullptr;
}

TEST(Vibration, FirstUseLooksUpTheInstalledVibrator) {
    RecordingVibrator device;
    // A null pointer is what triggers the lookup; a device left here would be used instead of the
    // installed one.
    Vibration::vibrator = nullptr;
    Vibrator::SetCurrent(&device);
    Vibration::Cancel();
    EXPECT_EQ(Vibration::vibrator, &device);
    EXPECT_EQ(device.calls, std::vector<std::string>{"cancel"});
    Vibrator::SetCurrent(nullptr);
    Vibration::vibrator = nullptr;
}

TEST(Vibration, WithoutAVibratorNothingHappensAndTheLogSaysSoOnce) {
    Log::SetEcho(false);
    Log::Clear();
    NullVibrator none;
    EXPECT_FALSE(none.HasVibrator());
    none.Vibrate(100);
    const std::int64_t pattern[] = {0, 10};
    none.Vibrate(pattern, 0);
    none.Cancel();
    none.VibrateHandheld();
    // Four requests to a vibrator that does nothing leave one line between them. The assert also
    // guards the index below.
    ASSERT_EQ(Log::Lines().size(), 1u);
    EXPECT_EQ(Log::Lines()[0], (LogLine{false, "Vibration is not available on this platform"}));

    // The desktop's own vibrator is a null one.
    Vibration::vibrator = nullptr;
    // With nothing installed, the lookup still yields an object that can be asked, and it answers
    // false.
    Vibrator::SetCurrent(nullptr);
    EXPECT_FALSE(Vibration::HasVibrator());
    Vibration::vibrator = nullptr;
}

}  // namespace
}  // namespace squish
