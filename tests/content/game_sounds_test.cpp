// The game scenes' sounds: each is heard (peak at kSoundPeak), starts and ends at silence so it
// never clicks, is the same clip on every call, and the loop runs into its own start.
#include "content/games/game_sounds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <ostream>
#include <string>

#include "content/sounds.h"

namespace squish {
namespace {

// Runs the same checks over a table of the games' sound clips, each row giving a maker function,
// the allowed length and whether the clip loops. The test makes the clip, scans its samples once
// for the peak and the largest jump between neighbours, then judges the ends by the loop flag. A
// separate test compares drip variants and marimba notes with each other.
struct SoundCase {
    const char* name;
    std::function<std::shared_ptr<AudioClip>()> make;
    float minSeconds, maxSeconds;
    bool loop;
};
// Lets a failure print the clip's name instead of the raw bytes of the struct.
void PrintTo(const SoundCase& c, std::ostream* os) { *os << c.name; }

class GameSounds : public ::testing::TestWithParam<SoundCase> {};

TEST_P(GameSounds, AreHeardAndNeverClick) {
    const SoundCase& c = GetParam();
    const auto clip = c.make();
    ASSERT_NE(clip, nullptr);
    // Compares pointers, not samples: the second call must return the very same clip.
    EXPECT_EQ(clip, c.make()) << "made once and shared";
    EXPECT_EQ(clip->frequency, kSoundRate);
    EXPECT_GE(clip->length(), c.minSeconds);
    EXPECT_LE(clip->length(), c.maxSeconds);
    const auto& x = clip->samples;
    float peak = 0.0f, step = 0.0f;
    for (size_t i = 0; i < x.size(); ++i) {
        ASSERT_TRUE(std::isfinite(x[i]));
        peak = std::max(peak, std::fabs(x[i]));
        // The first sample has no neighbour before it, so jumps are measured from the second on.
        if (i > 0) step = std::max(step, std::fabs(x[i] - x[i - 1]));
    }
    EXPECT_NEAR(peak, kSoundPeak, 1e-4f);
    if (c.loop) {
        // The seam is no bigger a jump than the largest one inside.
        EXPECT_LE(std::fabs(x.front() - x.back()), step * 1.01f);
    } else {
        EXPECT_LT(std::fabs(x.front()), 0.02f) << "starts at silence";
        EXPECT_LT(std::fabs(x.back()), 1e-3f) << "ends at silence";
    }
}

// The names become part of the test names, so they must be unique and hold only letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Clips, GameSounds,
    ::testing::Values(SoundCase{"Drip0", [] { return games::Drip(0); }, 0.2f, 0.4f, false},
                      SoundCase{"Drip3", [] { return games::Drip(3); }, 0.2f, 0.4f, false},
                      SoundCase{"Boing", [] { return games::Boing(); }, 0.4f, 0.6f, false},
                      SoundCase{"MarimbaC", [] { return games::Marimba(0); }, 0.7f, 0.9f, false},
                      SoundCase{"MarimbaB", [] { return games::Marimba(11); }, 0.7f, 0.9f, false},
                      SoundCase{"Twinkle", [] { return games::Twinkle(); }, 0.5f, 0.7f, false},
                      SoundCase{"BalloonPop", [] { return games::BalloonPop(); }, 0.3f, 0.4f, false},
                      SoundCase{"InflateLoop", [] { return games::InflateLoop(); }, 0.99f, 1.01f, true},
                      SoundCase{"Thud", [] { return games::Thud(); }, 0.15f, 0.25f, false}),
    [](const ::testing::TestParamInfo<SoundCase>& p) { return std::string(p.param.name); });

TEST(GameSoundsPitch, DripVariantsAndNotesDiffer) {
    EXPECT_NE(games::Drip(0)->samples, games::Drip(1)->samples);
    // 5 wraps round to variant 1, and the shared clip itself is expected, while the lines around
    // it compare sample contents.
    EXPECT_EQ(games::Drip(1), games::Drip(5)) << "variants repeat every four";
    EXPECT_NE(games::Marimba(0)->samples, games::Marimba(2)->samples);
}

}  // namespace
}  // namespace squish
