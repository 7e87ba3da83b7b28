#include "frontend/web/vibration_pattern.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace squish {
namespace {

struct PatternCase {
    const char* name;
    std::vector<std::int64_t> pattern;  // pause, vibrate, pause, ... (ms)
    int repeat;
    std::vector<int> browser;  // vibrate, pause, vibrate, ... (ms)
};

class BrowserVibrationPatternTest : public testing::TestWithParam<PatternCase> {};

TEST_P(BrowserVibrationPatternTest, KeepsEveryPauseAPauseAndEveryVibrationAVibration) {
    EXPECT_EQ(BrowserVibrationPattern(GetParam().pattern, GetParam().repeat), GetParam().browser);
}

INSTANTIATE_TEST_SUITE_P(
    Patterns, BrowserVibrationPatternTest,
    testing::Values(PatternCase{"Once", {100, 200, 50, 300}, -1, {0, 100, 200, 50, 300}},
                    PatternCase{"Empty", {}, -1, {0}},
                    // Repeating from a vibration (index 1): the repeated part starts on a vibration slot.
                    PatternCase{"RepeatFromVibration", {100, 200, 50}, 1, {0, 100, 200, 50, 200, 50}},
                    PatternCase{"RepeatFromPause", {100, 200}, 0, {0, 100, 200, 100, 200}},
                    // An odd length would put the repeated pause in a vibration slot: a 0 ms
                    // vibration goes between.
                    PatternCase{"RepeatFromPauseOddLength", {100, 200, 50}, 0, {0, 100, 200, 50, 0, 100, 200, 50}},
                    PatternCase{"RepeatOutOfRangePlaysOnce", {100, 200}, 5, {0, 100, 200}},
                    PatternCase{"ClampsEntries", {-5, 20000}, -1, {0, 0, 10000}}),
    [](const testing::TestParamInfo<PatternCase>& p) { return p.param.name; });

TEST(BrowserVibrationPattern, StopsAtWhatBrowsersTake) {
    const std::vector<std::int64_t> longPattern(300, 10);
    EXPECT_EQ(BrowserVibrationPattern(longPattern, 0).size(), 128u);
}

}  // namespace
}  // namespace squish
