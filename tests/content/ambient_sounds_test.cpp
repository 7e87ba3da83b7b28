// The ambient loops: seamless at the loop point in the clip and in the mixer's rendered output.
#include "content/ambient_sounds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tests/support/harness.h"

namespace squish {
namespace {

constexpr AmbientSound kAll[] = {AmbientSound::Rain,      AmbientSound::OceanWaves, AmbientSound::Stream,
                                 AmbientSound::Wind,      AmbientSound::Fire,       AmbientSound::NightInsects,
                                 AmbientSound::DawnBirds, AmbientSound::SoftNoise};

float LargestInnerStep(const std::vector<float>& s) {
    float largest = 0.0f;
    for (size_t i = 1; i < s.size(); ++i) largest = std::max(largest, std::fabs(s[i] - s[i - 1]));
    return largest;
}

class AmbientLoop : public ::testing::TestWithParam<AmbientSound> {
protected:
    std::shared_ptr<AudioClip> clip = MakeAmbientLoop(GetParam());
};

TEST_P(AmbientLoop, IsAFewSecondsOfMonoAt48kHzPeakingAtTheAmbientLevel) {
    EXPECT_EQ(clip->name, AmbientSoundName(GetParam()));
    EXPECT_EQ(clip->channels, 1);
    EXPECT_EQ(clip->frequency, 48000);
    EXPECT_GE(clip->length(), 2.0f);
    EXPECT_LE(clip->length(), 8.0f);
    float peak = 0.0f;
    double sum = 0.0;
    for (float v : clip->samples) {
        peak = std::max(peak, std::fabs(v));
        sum += v;
    }
    EXPECT_NEAR(peak, kAmbientPeak, 1e-4f);
    EXPECT_LT(std::fabs(sum / static_cast<double>(clip->samples.size())), 0.01) << "no DC";
    EXPECT_EQ(MakeAmbientLoop(GetParam())->samples, clip->samples) << "the same call gives the same samples";
}

TEST_P(AmbientLoop, TheStepAcrossTheLoopPointIsNoLargerThanAnyInsideAndItsSlopeCarriesOn) {
    const std::vector<float>& s = clip->samples;
    const size_t n = s.size();
    const float seam = std::fabs(s[0] - s[n - 1]);
    EXPECT_LE(seam, LargestInnerStep(s));
    // The slope too: the second difference across the seam is of the clip's own size.
    float largestCurve = 0.0f;
    for (size_t i = 2; i < n; ++i) largestCurve = std::max(largestCurve, std::fabs(s[i] - 2.0f * s[i - 1] + s[i - 2]));
    EXPECT_LE(std::fabs(s[0] - 2.0f * s[n - 1] + s[n - 2]), largestCurve);
    EXPECT_LE(std::fabs(s[1] - 2.0f * s[0] + s[n - 1]), largestCurve);
}

// A looping source at full volume, rendered in device-sized blocks across ten loop points: the
// output is the clip again and again, sample for sample, with nothing dropped or doubled at the
// seam.
class AmbientLoopInTheMixer : public test::EngineTest, public ::testing::WithParamInterface<AmbientSound> {};

TEST_P(AmbientLoopInTheMixer, RendersTenLoopPointsWithoutAGap) {
    const std::shared_ptr<AudioClip> clip = MakeAmbientLoop(GetParam());
    AudioSource* source = nullptr;
    Build([&](Engine& e) {
        source = &e.CreateObject("Source").AddComponent<AudioSource>();
        source->clip = clip;
        source->loop = true;
        source->playOnAwake = false;
    });
    source->Play();
    Mixer& mixer = engine->GetSystem<Mixer>();
    mixer.Sync();

    const int length = clip->samplesPerChannel();
    const int total = length * 10 + 480;
    constexpr int kBlock = 441;  // not a divisor of the loop: the seams fall inside blocks
    std::vector<float> block(2 * kBlock);
    int mismatches = 0;
    float largestSeamStep = 0.0f;
    float previous = 0.0f;
    for (int done = 0; done < total; done += kBlock) {
        mixer.Render(block.data(), kBlock, 2, 48000);
        for (int f = 0; f < kBlock; ++f) {
            const int at = done + f;
            const float left = block[static_cast<size_t>(2 * f)];
            mismatches += left != clip->samples[static_cast<size_t>(at % length)] ||
                          block[static_cast<size_t>(2 * f + 1)] != left;
            if (at > 0 && at % length == 0) largestSeamStep = std::max(largestSeamStep, std::fabs(left - previous));
            previous = left;
        }
    }
    EXPECT_EQ(mismatches, 0);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_LE(largestSeamStep, LargestInnerStep(clip->samples));
}

std::string NameOf(const ::testing::TestParamInfo<AmbientSound>& i) {
    std::string name(AmbientSoundName(i.param));
    std::erase(name, ' ');
    return name;
}

INSTANTIATE_TEST_SUITE_P(Content, AmbientLoop, ::testing::ValuesIn(kAll), NameOf);
INSTANTIATE_TEST_SUITE_P(Content, AmbientLoopInTheMixer, ::testing::ValuesIn(kAll), NameOf);

}  // namespace
}  // namespace squish
