// The ad options reach the simulated networks before the first scene: the program replays a tap
// on the "ads" scene's sound-video button, and the analytics log says which network served it.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <sstream>
#include <string>

#include "app/app.h"
#include "tests/support/harness.h"

namespace squish {
namespace {

struct AdOptionCase {
    const char* name;
    const char* ads;
    std::optional<float> adDelay;
    const char* served;  // the analytics event of the request
};
void PrintTo(const AdOptionCase& c, std::ostream* os) { *os << c.name; }

class AdOptions : public ::testing::TestWithParam<AdOptionCase> {};

// 320 x 180: a quarter of the scene's 1280 x 720 layout; the sound-video button's centre is at
// (220, 564) there. The tap lands 1 s in, after the default 0.5 s load.
TEST_P(AdOptions, TheyDecideWhichNetworkServesTheVideo) {
    const AdOptionCase& c = GetParam();
    test::TempDir files, data;
    std::ostringstream recording;
    recording << "squish-input 1\nscene ads\nseed 7\n";
    for (int frame = 0; frame < 90; ++frame) {
        recording << "frame " << frame << " 0.016666668\n";
        if (frame == 60) recording << "60 touch-down 1 55 141\n";
        if (frame == 62) recording << "62 touch-up 1 55 141\n";
    }
    files.Write("tap.txt", recording.str());

    AppOptions o;
    o.headless = true;
    o.replay = files.File("tap.txt");
    o.dataDir = data.path();
    o.width = 320;
    o.height = 180;
    o.ads = c.ads;
    o.adDelay = c.adDelay;
    std::ostringstream out, err;
    ASSERT_EQ(RunApp(o, out, err), 0) << err.str();
    const std::string analytics = data.Read("analytics.jsonl");
    EXPECT_NE(analytics.find(std::string("\"") + c.served + "\""), std::string::npos) << analytics;
    EXPECT_EQ(analytics.find("ShowReward_"), analytics.rfind("ShowReward_")) << "one request: " << analytics;
}

INSTANTIATE_TEST_SUITE_P(Options, AdOptions,
                         ::testing::Values(AdOptionCase{"FillServesTheFirstNetwork", "fill", {}, "ShowReward_GG"},
                                           AdOptionCase{"EmptyFallsBackToTheSecond", "empty", {}, "ShowReward_Vantor"},
                                           AdOptionCase{"FailFallsBackToTheSecond", "fail", {}, "ShowReward_Vantor"},
                                           AdOptionCase{"ALongDelayIsNotLoadedYet", "fill", 5.0f, "ShowReward_Vantor"}),
                         [](const auto& param) { return std::string(param.param.name); });

// A replay gives the same analytics file every time: the same events, in the same order, at the
// same times, though the first network raises its events on a thread of its own.
TEST(AdReplay, TheAnalyticsFileIsTheSameEveryTime) {
    test::TempDir files;
    std::ostringstream recording;
    recording << "squish-input 1\nscene ads\nseed 7\n";
    for (int frame = 0; frame < 420; ++frame) {
        recording << "frame " << frame << " 0.016666668\n";
        // The sound video at 1 s (paid at about 6 s), then three interstitial steps after it.
        for (int tap : {60, 400, 405, 410}) {
            const char* at = tap == 60 ? " 55 141" : " 55 157";
            if (frame == tap) recording << frame << " touch-down 1" << at << "\n";
            if (frame == tap + 2) recording << frame << " touch-up 1" << at << "\n";
        }
    }
    files.Write("session.txt", recording.str());
    std::string first;
    for (int run = 0; run < 3; ++run) {
        test::TempDir data;
        AppOptions o;
        o.headless = true;
        o.replay = files.File("session.txt");
        o.dataDir = data.path();
        o.width = 320;
        o.height = 180;
        std::ostringstream out, err;
        ASSERT_EQ(RunApp(o, out, err), 0) << err.str();
        const std::string analytics = data.Read("analytics.jsonl");
        if (run == 0) {
            first = analytics;
            EXPECT_NE(first.find("ShowReward_GG"), std::string::npos) << first;
            EXPECT_NE(first.find("ShowRewardSuccess"), std::string::npos) << "the video paid: " << first;
        } else {
            EXPECT_EQ(analytics, first) << "run " << run;
        }
    }
}

}  // namespace
}  // namespace squish
