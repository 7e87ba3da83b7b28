/*
 * Checks the generated sounds by measuring their samples. AllSounds gathers the makers and their
 * allowed lengths in one table, so the format and level checks and the silence check run over the
 * same list. Rms and EnergyAbove turn samples into figures the tests can bound. The loop and the
 * release sound get tests of their own, for the seam and for the decay, and the last test holds
 * every maker to giving the same samples again.
 */
#include "content/sounds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace squish {
namespace {

struct Named {
    std::string name;
    std::function<std::shared_ptr<AudioClip>()> make;
    float minSeconds, maxSeconds;
};

std::vector<Named> AllSounds() {
    std::vector<Named> all = {
        {"squish loop", MakeSquishLoop, 1.4f, 1.6f},
        {"release", MakeReleaseSound, 0.25f, 0.35f},
        {"coin", MakeCoinSound, 0.4f, 0.7f},
    };
    for (int v = 0; v < kPopVariants; ++v)
        all.push_back({"pop " + std::to_string(v), [v] { return MakePop(v); }, 0.05f, 0.15f});
    return all;
}

double Rms(const std::vector<float>& s, size_t begin, size_t end) {
    double sum = 0.0;
    for (size_t i = begin; i < end; ++i) sum += static_cast<double>(s[i]) * s[i];
    return end > begin ? std::sqrt(sum / static_cast<double>(end - begin)) : 0.0;
}

// Share of the energy above `hz`: the signal through two first-order high-passes.
double EnergyAbove(const std::vector<float>& s, double hz, int rate) {
    // At 12000 Hz and 48000 samples a second, rc is about 13.3 microseconds and dt 20.8, so a is
    // about 0.389.
    const double rc = 1.0 / (2.0 * 3.14159265358979 * hz), dt = 1.0 / rate, a = rc / (rc + dt);
    double total = 0.0, high = 0.0, x1 = 0.0, y1 = 0.0, y2 = 0.0, z1 = 0.0;
    for (float v : s) {
        const double y = a * (y1 + v - x1);
        const double z = a * (z1 + y - y2);
        // y1 and y2 both hold the first stage's last output, once as its feedback and once as the
        // second stage's previous input; they are updated only after both stages have used the old
        // values.
        x1 = v, y2 = y, y1 = y, z1 = z;
        total += static_cast<double>(v) * v;
        high += z * z;
    }
    return total > 0.0 ? high / total : 0.0;
}

TEST(Sounds, FormatLevelDcAndBandwidth) {
    for (const Named& n : AllSounds()) {
        SCOPED_TRACE(n.name);
        const auto clip = n.make();
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->frequency, 48000);
        EXPECT_EQ(clip->channels, 1);
        EXPECT_GE(clip->length(), n.minSeconds);
        EXPECT_LE(clip->length(), n.maxSeconds);
        const auto& s = clip->samples;
        double sum = 0.0;
        float peak = 0.0f;
        for (float v : s) {
            ASSERT_TRUE(std::isfinite(v));
            sum += v;
            peak = std::max(peak, std::fabs(v));
        }
        // -3 dB is a peak of about 0.708, and the tolerance allows roughly 0.700 to 0.716.
        EXPECT_NEAR(20.0 * std::log10(peak), -3.0, 0.1) << "peak about -3 dBFS";
        EXPECT_LT(std::fabs(sum / static_cast<double>(s.size())), 1e-4) << "no DC offset";
        EXPECT_LT(EnergyAbove(s, 12000.0, clip->frequency), 0.01) << "soft: under 1 % of the energy above 12 kHz";
    }
}

TEST(Sounds, OneShotsStartAndEndInSilence) {
    for (const Named& n : AllSounds()) {
        // The loop is not held to silent ends; its join is judged in the next test.
        if (n.name == "squish loop") continue;
        SCOPED_TRACE(n.name);
        const auto clip = n.make();
        const auto& s = clip->samples;
        EXPECT_LT(std::fabs(s.front()), 0.01f) << "no click at the start";
        EXPECT_LT(std::fabs(s.back()), 1e-4f) << "no click at the end";
    }
}

TEST(Sounds, SquishLoopSeamIsAsSmoothAsAnyNeighbours) {
    const auto clip = MakeSquishLoop();
    const auto& s = clip->samples;
    const size_t n = s.size();
    std::vector<float> steps(n - 1);
    for (size_t i = 1; i < n; ++i) steps[i - 1] = std::fabs(s[i] - s[i - 1]);
    std::nth_element(steps.begin(), steps.begin() + steps.size() / 2, steps.end());
    // This is the median, so a few steep steps inside the loop do not loosen the limit for the
    // seam.
    const float typicalStep = steps[steps.size() / 2];
    EXPECT_LE(std::fabs(s[0] - s[n - 1]), 2.0f * typicalStep) << "last -> first is an ordinary step";

    // The curvature over the seam, (n-2, n-1, 0) and (n-1, 0, 1), is like the curvature of the
    // 32 samples on either side: a kink or a click would stand out from its neighbourhood.
    const auto at = [&](long i) { return s[static_cast<size_t>((i + static_cast<long>(n)) % static_cast<long>(n))]; };
    const auto bend = [&](long i) { return std::fabs(at(i) - 2.0f * at(i - 1) + at(i - 2)); };
    float local = 0.0f;
    // Covers bends 2 to 33 after the seam and -1 to -32 before it. Bends 0 and 1 span the seam and
    // are left out, so a click cannot raise its own limit.
    for (long i = 2; i < 34; ++i) local = std::max({local, bend(i), bend(-i + 1)});
    EXPECT_LE(bend(0), 2.0f * local);
    EXPECT_LE(bend(1), 2.0f * local);

    // No swell or drop at the loop point: the 20 ms before and after it have like levels.
    const size_t w = 960;
    const double before = Rms(s, n - w, n), after = Rms(s, 0, w);
    EXPECT_GT(before, 0.0);
    EXPECT_LT(std::max(before, after) / std::min(before, after), 3.0);
}

TEST(Sounds, ReleaseHasAFastAttackAndASmoothDecay) {
    const auto clip = MakeReleaseSound();
    const auto& s = clip->samples;
    const auto peakAt =
        std::max_element(s.begin(), s.end(), [](float a, float b) { return std::fabs(a) < std::fabs(b); });
    // 48 samples make a millisecond, so the limit is sample 1440.
    EXPECT_LT(peakAt - s.begin(), 48 * 30) << "peak within 30 ms";
    const size_t w = 48 * 50;
    const double head = Rms(s, 0, w), tail = Rms(s, s.size() - w, s.size());
    EXPECT_LT(20.0 * std::log10(tail / head), -30.0) << "the last 50 ms are at least 30 dB down";
    // Decays without a second burst: each 50 ms window is quieter than the one before.
    double last = head;
    // Starts at the second window, as head is the first; a remainder shorter than 2400 samples is
    // not compared.
    for (size_t at = w; at + w <= s.size(); at += w) {
        const double now = Rms(s, at, at + w);
        EXPECT_LT(now, last) << "window at " << at;
        last = now;
    }
}

TEST(Sounds, SameCallSameSamplesAndVariantsDiffer) {
    EXPECT_EQ(MakeSquishLoop()->samples, MakeSquishLoop()->samples);
    EXPECT_EQ(MakeReleaseSound()->samples, MakeReleaseSound()->samples);
    EXPECT_EQ(MakeCoinSound()->samples, MakeCoinSound()->samples);
    for (int v = 0; v < kPopVariants; ++v) {
        EXPECT_EQ(MakePop(v)->samples, MakePop(v + kPopVariants)->samples);
        for (int w = v + 1; w < kPopVariants; ++w) EXPECT_NE(MakePop(v)->samples, MakePop(w)->samples);
    }
    // The variant number wraps around below zero too, where a plain C++ remainder would give -1
    // instead of the last variant.
    EXPECT_EQ(MakePop(-1)->samples, MakePop(kPopVariants - 1)->samples);
}

}  // namespace
}  // namespace squish
