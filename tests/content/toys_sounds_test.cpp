/*
 * Runs each clip generator in a table through one set of checks: format, length, peak level,
 * offset and a quiet last sample. Each variant is then made again to prove it repeats, and
 * compared with the earlier variants of the same sound to prove it differs.
 */
#include "content/toys_sounds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "content/sounds.h"

namespace squish {
namespace {

struct Made {
    std::string name;
    std::function<std::shared_ptr<AudioClip>(int)> make;
    int variants;
    float minSeconds, maxSeconds;
};

TEST(ToySounds, ShortCleanRepeatableAndDistinctVariants) {
    const Made sounds[] = {{"soap burst", MakeSoapBurst, kSoapBurstVariants, 0.2f, 0.3f},
                           {"drip", MakeDrip, 3, 0.05f, 0.1f}};
    for (const Made& m : sounds) {
        std::vector<std::vector<float>> variants;
        for (int v = 0; v < m.variants; ++v) {
            SCOPED_TRACE(m.name + " " + std::to_string(v));
            const auto clip = m.make(v);
            ASSERT_TRUE(clip);
            EXPECT_EQ(clip->frequency, kSoundRate);
            EXPECT_EQ(clip->channels, 1);
            EXPECT_GE(clip->length(), m.minSeconds);
            EXPECT_LE(clip->length(), m.maxSeconds);
            float peak = 0.0f;
            double sum = 0.0;
            for (float s : clip->samples) peak = std::max(peak, std::fabs(s)), sum += s;
            EXPECT_NEAR(peak, kSoundPeak, 1e-4f);
            EXPECT_LT(std::fabs(sum / static_cast<double>(clip->samples.size())), 1e-3);  // no offset
            EXPECT_LT(std::fabs(clip->samples.back()), 1e-3f);                            // ends in silence: no click
            EXPECT_EQ(m.make(v)->samples, clip->samples);                                 // the same every time
            // The variant number wraps in both directions. For the drip, with 3 variants, 4 and -2
            // must both give the samples of 1, though a plain -2 % 3 is -2 in C++.
            EXPECT_EQ(m.make(v + m.variants)->samples, clip->samples);
            EXPECT_EQ(m.make(v - m.variants)->samples, clip->samples);
            // Comparing with the earlier variants alone is enough, since each pair meets once.
            for (const auto& other : variants) EXPECT_NE(other, clip->samples);
            variants.push_back(clip->samples);
        }
    }
}

}  // namespace
}  // namespace squish
