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

}  // namespace
}  // namespace squish
