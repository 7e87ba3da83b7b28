/*
 * Exercises the second ad network, where a show reports its end through one callback passed with
 * the call instead of through events. Initialize starts the first load by itself, IsReady tells
 * when an ad can be shown, and a successful show uses it up, after which the next one loads
 * unasked. The overlay is shared with the first network, so an ad of one can block the other's.
 */
#include "platform/ads/simulated_second_network.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "tests/platform/ads/ads_test_fixture.h"

namespace squish {
namespace {

using test::AdsTest;

class SecondNetworkTest : public AdsTest {
protected:
    SecondNetworkClient& network() { return ads().secondNetwork(); }
    // The callback captures the fixture and must not run after the test has ended. Each call
    // returns new options, but they all write to the same lists.
    ShowOptions Recording() {
        ShowOptions options;
        options.resultCallback = [this](ShowResult r) {
            results.push_back(r);
            resultThreads.push_back(std::this_thread::get_id());
            resultFrames.push_back(engine->frameCount());
        };
        return options;
    }
    // The three lists grow together, so one index describes one callback. They have no lock, as
    // the callback is expected on the main thread.
    std::vector<ShowResult> results;
    std::vector<std::thread::id> resultThreads;
    std::vector<int> resultFrames;
};

// The first show comes before Initialize, the second after three of the four loading frames. The
// ad is ready one frame later, so a failed show does not disturb the load. The numeric checks pin
// the enumerators' values against reordering.
TEST_F(SecondNetworkTest, ShowBeforeInitializeOrBeforeTheLoadFails) {
    network().Show("rewardedVideo", Recording());
    Frames(1);
    network().Initialize("game-id", true);
    EXPECT_TRUE(network().isInitialized());
    Frames(FramesFor(0.5f) - 1);
    EXPECT_FALSE(network().IsReady());
    network().Show("rewardedVideo", Recording());
    Frames(1);
    EXPECT_TRUE(network().IsReady());
    EXPECT_EQ(results, (std::vector<ShowResult>{ShowResult::Failed, ShowResult::Failed}));
    EXPECT_FALSE(overlay().fullScreenShown());
    EXPECT_EQ(static_cast<int>(ShowResult::Failed), 0);
    EXPECT_EQ(static_cast<int>(ShowResult::Skipped), 1);
    EXPECT_EQ(static_cast<int>(ShowResult::Finished), 2);
}

struct ModeCase {
    const char* name;
    AdFill fill;
    bool ready;
};

void PrintTo(const ModeCase& c, std::ostream* os) { *os << c.name; }

class SecondNetworkModes : public SecondNetworkTest, public ::testing::WithParamInterface<ModeCase> {};

// Twelve frames are three load delays, so a network that fills late would still be noticed. The
// show then has to give exactly one result in each mode, with or without an ad.
TEST_P(SecondNetworkModes, ReadyOnlyWhenTheNetworkFills) {
    ads().settings.fill = GetParam().fill;
    network().Initialize("game-id", true);
    Frames(FramesFor(0.5f) * 3);
    EXPECT_EQ(network().IsReady(), GetParam().ready);
    network().Show("rewardedVideo", Recording());
    Frames(FramesFor(AdOverlay::kVideoLength) + 2);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0], GetParam().ready ? ShowResult::Finished : ShowResult::Failed);
}

INSTANTIATE_TEST_SUITE_P(Modes, SecondNetworkModes,
                         ::testing::Values(ModeCase{"Fill", AdFill::Fill, true},
                                           ModeCase{"Empty", AdFill::Empty, false},
                                           ModeCase{"Fail", AdFill::Fail, false}),
                         [](const ::testing::TestParamInfo<ModeCase>& i) { return std::string(i.param.name); });

struct EndCase {
    const char* name;
    float skipShare;
    float pressCloseAt;  // s after the show; < 0: never
    ShowResult result;
    float endedAt;  // s after the show the callback runs
};

void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }

class SecondNetworkEndings : public SecondNetworkTest, public ::testing::WithParamInterface<EndCase> {};

// The callback's frame is compared without the extra frame that the first network's posted events
// need: the result comes in the very frame in which the show ends.
TEST_P(SecondNetworkEndings, NamedPlacementReportsHowItEnded) {
    const EndCase& c = GetParam();
    ads().settings.skipShare = c.skipShare;
    network().Initialize("game-id", true);
    Frames(FramesFor(0.5f));
    ASSERT_TRUE(network().IsReady());
    int shownAt = engine->frameCount();
    network().Show("rewardedVideo", Recording());
    EXPECT_FALSE(network().IsReady()) << "the shown ad is used up";
    if (c.pressCloseAt >= 0.0f) {
        // For 1.5 s this steps 12 frames; the press takes the 13th and the release the 14th, and
        // 14 / 8 = 1.75 s is the case's endedAt.
        Frames(FramesFor(c.pressCloseAt));
        ClickOn(*overlay().closeButton());
    }
    // 45 frames: 40 for a full video, 4 for the next ad's load and one to spare.
    Frames(FramesFor(AdOverlay::kVideoLength + 0.5f) + 1);
    ASSERT_EQ(results, std::vector<ShowResult>{c.result});
    EXPECT_EQ(resultFrames[0] - shownAt, FramesFor(c.endedAt));
    EXPECT_EQ(resultThreads[0], std::this_thread::get_id());
    EXPECT_TRUE(network().IsReady()) << "the next ad loads after the delay";
    EXPECT_EQ(ads().simulatedSecond()->shownPlacements(), std::vector<std::string>{"rewardedVideo"});
}

INSTANTIATE_TEST_SUITE_P(Endings, SecondNetworkEndings,
                         ::testing::Values(EndCase{"WatchedToTheEnd", 0.0f, -1.0f, ShowResult::Finished,
                                                   AdOverlay::kVideoLength},
                                           EndCase{"ClosedEarly", 0.0f, 1.5f, ShowResult::Skipped, 1.75f},
                                           EndCase{"SkippedByTheSimulatedPlayer", 1.0f, -1.0f, ShowResult::Skipped,
                                                   AdOverlay::kPlayerSkipsAfter}),
                         [](const ::testing::TestParamInfo<EndCase>& i) { return std::string(i.param.name); });

// With no callback the end is seen through the overlay alone: up after one frame, gone 40 frames
// later.
TEST_F(SecondNetworkTest, DefaultPlacementShowsWithoutACallback) {
    network().Initialize("game-id", false);
    Frames(FramesFor(0.5f));
    ASSERT_TRUE(network().IsReady());
    network().Show();
    Frames(1);
    EXPECT_TRUE(overlay().fullScreenShown());
    Frames(FramesFor(AdOverlay::kVideoLength));
    EXPECT_FALSE(overlay().fullScreenShown());
    EXPECT_EQ(ads().simulatedSecond()->shownPlacements(),
              std::vector<std::string>{SimulatedSecondNetwork::kDefaultPlacement});
    EXPECT_EQ(ads().simulatedSecond()->gameId(), "game-id");
    EXPECT_FALSE(ads().simulatedSecond()->testMode());
}

// Both loads start together and are ready after the same four frames. The first network takes the
// overlay, so the second's show fails, and unlike a successful show it does not use up its ad.
TEST_F(SecondNetworkTest, ShowWhileTheFirstNetworksAdIsUpFails) {
    network().Initialize("game-id", true);
    RewardBasedVideoAd& video = ads().firstNetwork().RewardBasedVideo();
    video.LoadAd({}, "unit");
    Frames(FramesFor(0.5f));
    video.Show();
    network().Show("rewardedVideo", Recording());
    Frames(1);
    EXPECT_EQ(results, std::vector<ShowResult>{ShowResult::Failed});
    EXPECT_TRUE(network().IsReady()) << "the ad that could not show stays ready";
}

}  // namespace
}  // namespace squish
