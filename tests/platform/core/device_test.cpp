/*
 * Checks the process-wide choice of vibrator: a null one answers until another is installed, and
 * again after SetCurrent(nullptr). Counting takes the place of a real device and tallies the calls
 * it gets, while the null one is judged by what it writes to the log. The installed vibrator and
 * the log are both shared by the whole process, so the fixture resets them around each test.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/device.h"
#include "platform/engine.h"

namespace squish {
namespace {

// The exact line a NullVibrator writes on its first use. Log::Errors() does not count it.
const LogLine kNotAvailable{false, "Vibration is not available on this platform"};

class Counting : public Vibrator {
public:
    int calls = 0;
    bool HasVibrator() override {
        ++calls;
        return true;
    }
    void Vibrate(std::int64_t) override { ++calls; }
    void Vibrate(std::span<const std::int64_t>, int) override { ++calls; }
    void Cancel() override { ++calls; }
    void VibrateHandheld() override { ++calls; }
};

// The installed vibrator is one per process: every test starts and ends with none installed.
class Device : public ::testing::Test {
protected:
    Device() {
        Vibrator::SetCurrent(nullptr);
        Log::SetEcho(false);
        Log::Clear();
    }
    ~Device() override {
        // A test can install a vibrator from its own stack, and the fixture is destroyed after the
        // test body. Without this reset the process could keep a pointer to a dead object.
        Vibrator::SetCurrent(nullptr);
        Log::Clear();
    }
};

TEST_F(Device, WithoutAnInstalledVibratorTheNullOneAnswers) {
    Vibrator& current = Vibrator::Current();
    EXPECT_NE(dynamic_cast<NullVibrator*>(&current), nullptr);
    EXPECT_FALSE(current.HasVibrator());
    EXPECT_EQ(&Vibrator::Current(), &current) << "always the same null vibrator";
}

TEST_F(Device, SetCurrentInstallsAndNullRestoresTheNullOne) {
    Vibrator& none = Vibrator::Current();
    Counting mine;
    Vibrator::SetCurrent(&mine);
    EXPECT_EQ(&Vibrator::Current(), &mine);
    EXPECT_TRUE(Vibrator::Current().HasVibrator());
    Vibrator::Current().Vibrate(40);
    // HasVibrator and Vibrate count once each; fetching Current() adds nothing.
    EXPECT_EQ(mine.calls, 2);

    Counting other;
    Vibrator::SetCurrent(&other);
    EXPECT_EQ(&Vibrator::Current(), &other) << "the last one installed wins";
    Vibrator::SetCurrent(nullptr);
    EXPECT_EQ(&Vibrator::Current(), &none);
    EXPECT_EQ(mine.calls, 2);
    EXPECT_EQ(other.calls, 0);
}

// Whichever operation comes first says so, once; the rest stay quiet.
TEST_F(Device, NullVibratorLogsOnceWhicheverOperationComesFirst) {
    const std::int64_t pattern[] = {0, 100, 50, 100};
    const std::vector<std::function<void(NullVibrator&)>> operations = {
        [](NullVibrator& v) { EXPECT_FALSE(v.HasVibrator()); }, [](NullVibrator& v) { v.Vibrate(250); },
        [&](NullVibrator& v) { v.Vibrate(pattern, 1); },        [](NullVibrator& v) { v.Cancel(); },
        [](NullVibrator& v) { v.VibrateHandheld(); },
    };
    for (size_t first = 0; first < operations.size(); ++first) {
        Log::Clear();
        // A new one each round, because the notice is remembered per object. The first operation
        // writes the line, then all five, that one included, must add nothing.
        NullVibrator none;
        operations[first](none);
        EXPECT_EQ(Log::Lines(), std::vector<LogLine>{kNotAvailable}) << "operation " << first;
        for (const auto& operation : operations) operation(none);
        EXPECT_EQ(Log::Lines().size(), 1u) << "operation " << first;
    }
    EXPECT_TRUE(Log::Errors().empty()) << "a missing vibrator is not an error";
}

TEST_F(Device, TheProcessNullVibratorLogsAtMostOnce) {
    Vibrator::Current().Cancel();  // says so now, unless an earlier test already made it say so
    EXPECT_LE(Log::Lines().size(), 1u);
    // Starting from an empty log lets the last check hold in whatever order the tests run.
    Log::Clear();
    Vibrator::Current().Vibrate(10);
    EXPECT_FALSE(Vibrator::Current().HasVibrator());
    EXPECT_TRUE(Log::Lines().empty());
}

}  // namespace
}  // namespace squish
