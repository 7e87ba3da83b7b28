#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cstdint>
#include <vector>

#include "platform/engine.h"

namespace squish {
namespace {

// The expected values below were computed outside C++, with exact integer arithmetic modulo 2^64
// (splitmix64 seeding, xorshift64* steps) and exact rational arithmetic rounded once per float
// operation to the nearest single-precision value. A change to any constant, shift or rounding
// of the generator changes them, on every machine alike.

std::vector<int> Ints(Random& r, int count, int min, int max) {
    std::vector<int> out;
    for (int i = 0; i < count; ++i) out.push_back(r.Range(min, max));
    return out;
}

TEST(RandomSource, AFixedSeedGivesKnownIntegers) {
    Random r(42);
    EXPECT_EQ(Ints(r, 6, 0, 1000), (std::vector<int>{842, 923, 559, 463, 2, 443}));
    // The widest range: the span (2^32 - 1) is computed in 64 bits, so nothing overflows.
    Random wide(42);
    EXPECT_EQ(Ints(wide, 3, INT_MIN, INT_MAX), (std::vector<int>{1990689929, -613346635, -705866469}));
}

TEST(RandomSource, AFixedSeedGivesKnownFloats) {
    Random unit(42);
    EXPECT_EQ(unit.value(), 0.194105878f);  // draw 3256556 of 2^24 - 1
    EXPECT_EQ(unit.value(), 0.562631845f);  // 9439395
    EXPECT_EQ(unit.value(), 0.486106128f);  // 8155507
    Random range(42);
    EXPECT_EQ(range.Range(-2.0f, 3.0f), -1.02947068f);
    EXPECT_EQ(range.Range(-2.0f, 3.0f), 0.813159227f);
    EXPECT_EQ(range.Range(-2.0f, 3.0f), 0.430530548f);
}

// The engine's Random is made with the default seed, so a replay sees the same draws everywhere.
TEST(RandomSource, TheDefaultSeedIs0x5eed5eed) {
    Random byDefault, seeded(0x5eed5eedULL);
    EXPECT_EQ(Ints(byDefault, 6, 0, 1000), (std::vector<int>{478, 79, 704, 760, 448, 906}));
    EXPECT_EQ(Ints(seeded, 6, 0, 1000), (std::vector<int>{478, 79, 704, 760, 448, 906}));
    Random unit;
    EXPECT_EQ(unit.value(), 0.146318093f);
    EXPECT_EQ(unit.value(), 0.240116969f);
}

// The seed whose splitmix64 value is 0 (0 - 0x9e3779b97f4a7c15): xorshift would stay at 0 for
// ever, so the state is replaced by a fixed non-zero one.
TEST(RandomSource, TheSeedThatMixesToZeroStillGivesAStream) {
    Random r(0x61c8864680b583ebULL);
    EXPECT_EQ(Ints(r, 6, 0, 1000), (std::vector<int>{564, 158, 816, 612, 142, 697}));
    Random wide(0x61c8864680b583ebULL);
    EXPECT_EQ(Ints(wide, 3, INT_MIN, INT_MAX), (std::vector<int>{2042297311, -975010100, -158485507}));
}

TEST(RandomSource, SeedingAgainRestartsTheSequence) {
    Random r(7);
    const std::vector<int> first = Ints(r, 20, 0, 1 << 30);
    r.Range(0.0f, 1.0f);
    r.Seed(7);
    EXPECT_EQ(Ints(r, 20, 0, 1 << 30), first);
    r.Seed(42);
    EXPECT_EQ(Ints(r, 6, 0, 1000), (std::vector<int>{842, 923, 559, 463, 2, 443}));
    Random other(8);
    EXPECT_NE(Ints(other, 20, 0, 1 << 30), first) << "a different seed, a different sequence";
}

TEST(RandomSource, RangesAndSeeding) {
    Random a(42), b(42);
    bool sawMin = false;
    for (int i = 0; i < 2000; ++i) {
        int n = a.Range(8, 12);
        ASSERT_GE(n, 8);
        ASSERT_LT(n, 12) << "max is excluded";
        sawMin |= n == 8;
        EXPECT_EQ(n, b.Range(8, 12)) << "same seed, same sequence";
        float f = a.Range(0.1f, 1.0f);
        ASSERT_GE(f, 0.1f);
        ASSERT_LE(f, 1.0f);
        b.Range(0.1f, 1.0f);
    }
    EXPECT_TRUE(sawMin);
    EXPECT_EQ(a.Range(5, 5), 5) << "an empty range gives its minimum";
}

TEST(RandomSource, IntegerRangeIsHalfOpen) {
    Random r(42);
    std::array<int, 4> seen{};
    for (int i = 0; i < 4000; ++i) {
        const int n = r.Range(3, 7);
        ASSERT_GE(n, 3);
        ASSERT_LT(n, 7) << "max is never drawn";
        ++seen[static_cast<size_t>(n - 3)];
    }
    for (int count : seen) {
        EXPECT_GT(count, 800) << "every value of the range comes up, about evenly";
        EXPECT_LT(count, 1200);
    }
    for (int i = 0; i < 1000; ++i) {
        const int n = r.Range(-5, -2);
        ASSERT_GE(n, -5);
        ASSERT_LT(n, -2);
        ASSERT_EQ(r.Range(9, 10), 9) << "a range of one value";
        ASSERT_NE(r.Range(INT_MIN, INT_MAX), INT_MAX);
    }
}

TEST(RandomSource, EmptyRangeGivesItsMinimumAndDrawsNothing) {
    Random r(42), twin(42);
    EXPECT_EQ(r.Range(5, 5), 5);
    EXPECT_EQ(r.Range(5, -3), 5);
    EXPECT_EQ(r.Range(INT_MAX, INT_MIN), INT_MAX);
    EXPECT_EQ(Ints(r, 10, 0, 1000), Ints(twin, 10, 0, 1000)) << "the stream did not move";
}

// Seeds built by running the generator backwards from a chosen first output: its top 24 bits
// (the float draw) are all 0 for the first seed and all 1 for the second.
constexpr std::uint64_t kSeedDrawingZero = 0x7a9986c98ac0ab35ULL;
constexpr std::uint64_t kSeedDrawingAllOnes = 0x0b6cfbc1f9e1a992ULL;

TEST(RandomSource, FloatRangeIncludesBothEnds) {
    EXPECT_EQ(Random(kSeedDrawingZero).Range(-2.0f, 3.0f), -2.0f);
    EXPECT_EQ(Random(kSeedDrawingAllOnes).Range(-2.0f, 3.0f), 3.0f);
    EXPECT_EQ(Random(kSeedDrawingZero).value(), 0.0f);
    EXPECT_EQ(Random(kSeedDrawingAllOnes).value(), 1.0f);

    Random r(42);
    for (int i = 0; i < 10000; ++i) {
        const float f = r.Range(0.25f, 0.75f);
        ASSERT_GE(f, 0.25f);
        ASSERT_LE(f, 0.75f);
    }
}

}  // namespace
}  // namespace squish
