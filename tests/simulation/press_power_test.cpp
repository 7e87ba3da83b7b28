// The press's exact shortcuts: the fall-off power against the library's powf and the follow
// test's threshold against the square root, in every kernel flavour. (The full check of every
// float is bench/exhaustive/pow_shortcut_check.cpp; this is its quick sample.)
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "simulation/kernels/jelly_kernels.h"
#include "simulation/kernels/press_power.h"
#include "tests/simulation/soft_body_fixture.h"

namespace squish {
namespace {

// Not constants: the compiler would turn powf(r, 2.0f) into r * r.
volatile float gExponents[] = {0.0f, 1.0f, 2.0f, 1.37f};

float Bits(std::uint32_t u) { return std::bit_cast<float>(u); }

// Distances to check: a stride through every positive float, every input whose square is an
// exact rounding tie, the edges of the r * r range, and the special values.
std::vector<float> Distances() {
    std::vector<float> r;
    for (std::uint64_t u = 0; u <= 0x7F800000u; u += 4099) r.push_back(Bits(static_cast<std::uint32_t>(u)));
    for (int e = -60; e <= 64; ++e)
        for (std::uint32_t m = 4097; m <= 5791; m += 2)  // 13-bit odd significands: r * r is a tie
            r.push_back(std::ldexp(static_cast<float>(m), e - 12));
    for (float edge : {0x1p-50f, 0x1p60f, 0x1p64f, 0x1p-63f})
        for (int k = -40; k <= 40; ++k)
            r.push_back(Bits(std::bit_cast<std::uint32_t>(edge) + static_cast<std::uint32_t>(k)));
    for (float special : {0.0f, std::numeric_limits<float>::denorm_min(), std::numeric_limits<float>::infinity(),
                          std::numeric_limits<float>::quiet_NaN(), -std::numeric_limits<float>::quiet_NaN()})
        r.push_back(special);
    return r;
}

class PressPowerTest : public ::testing::TestWithParam<kernels::Isa> {};

TEST_P(PressPowerTest, MatchesTheLibraryPowfBitForBit) {
    test::ScopedIsa flavour(GetParam());
    const std::vector<float> r = Distances();
    std::vector<float> lanes(r.size());
    for (const volatile float& exponent : gExponents) {
        const float aoe = exponent;
        kernels::PressPowers(r, lanes, aoe);
        int mismatches = 0;
        for (size_t i = 0; i < r.size(); ++i) {
            const std::uint32_t want = std::bit_cast<std::uint32_t>(powf(r[i], aoe));
            const bool bad = std::bit_cast<std::uint32_t>(kernels::PressPower(r[i], aoe)) != want ||
                             std::bit_cast<std::uint32_t>(lanes[i]) != want;
            if (bad && mismatches++ < 5) ADD_FAILURE() << "aoe " << aoe << ", r = " << std::hexfloat << r[i];
        }
        EXPECT_EQ(mismatches, 0) << "aoe " << aoe << " over " << r.size() << " distances";
    }
}

INSTANTIATE_TEST_SUITE_P(Flavours, PressPowerTest, ::testing::ValuesIn(test::SupportedIsas()),
                         [](const auto& paramInfo) { return std::string(kernels::IsaName(paramInfo.param)); });

TEST(SqrtLessThreshold, ComparingTheSquareGivesTheSameAnswerAsTheRoot) {
    const float inf = std::numeric_limits<float>::infinity();
    for (const float bound : {1e-40f, 1e-30f, 0.05f, 0.08f, 1.0f, 3.3f, 1.8446743e19f, 1.85e19f, 1e30f,
                              std::numeric_limits<float>::max(), inf}) {
        const float t = kernels::SqrtLessThreshold(bound);
        EXPECT_GE(std::sqrt(t), bound) << bound;
        if (t > 0.0f) {
            EXPECT_LT(std::sqrt(std::nextafter(t, 0.0f)), bound) << bound;
        }
        // Every float a few steps either side of the threshold, and far from it.
        std::vector<float> s = {0.0f, inf, std::numeric_limits<float>::quiet_NaN(), bound, bound * bound};
        float below = t, above = t;
        for (int k = 0; k < 64; ++k) {
            s.push_back(below = std::nextafter(below, 0.0f));
            s.push_back(above = std::nextafter(above, inf));
        }
        for (const float x : s) EXPECT_EQ(x < t, std::sqrt(x) < bound) << "bound " << bound << ", s " << x;
    }
}

}  // namespace
}  // namespace squish
