// The one reader of integer members in the game's JSON files: exactly the 32-bit integers pass,
// whatever form the JSON reader keeps the number in; fractions and exponents never do.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/storage.h"

namespace squish {
namespace {

constexpr std::int64_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();

TEST(Int32FromJsonNumber, TakesExactlyThe32BitIntegers) {
    struct Case {
        const char* what;
        JsonNumber number;
        std::optional<std::int32_t> value;
    };
    const Case cases[] = {
        {"INT32_MIN", std::int64_t{kMin}, std::numeric_limits<std::int32_t>::min()},
        {"INT32_MAX signed", std::int64_t{kMax}, std::numeric_limits<std::int32_t>::max()},
        {"INT32_MAX unsigned", std::uint64_t{kMax}, std::numeric_limits<std::int32_t>::max()},
        {"zero signed", std::int64_t{0}, 0},
        {"zero unsigned", std::uint64_t{0}, 0},
        {"-1", std::int64_t{-1}, -1},
        {"one below INT32_MIN", std::int64_t{kMin - 1}, std::nullopt},
        {"one above INT32_MAX signed", std::int64_t{kMax + 1}, std::nullopt},
        {"one above INT32_MAX unsigned", std::uint64_t{kMax + 1}, std::nullopt},
        {"2^32 unsigned, 0 in its low bits", std::uint64_t{1} << 32, std::nullopt},
        {"UINT64_MAX, -1 in its low bits", std::numeric_limits<std::uint64_t>::max(), std::nullopt},
        {"INT64_MIN", std::numeric_limits<std::int64_t>::min(), std::nullopt},
        {"INT64_MAX", std::numeric_limits<std::int64_t>::max(), std::nullopt},
        {"1.0", 1.0, std::nullopt},
        {"1.5", 1.5, std::nullopt},
        {"0.0", 0.0, std::nullopt},
        {"-0.0", -0.0, std::nullopt},
        {"1e3", 1e3, std::nullopt},
        {"huge double", 1.8446744073709552e19, std::nullopt},
        {"infinity", std::numeric_limits<double>::infinity(), std::nullopt},
        {"NaN", std::numeric_limits<double>::quiet_NaN(), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Int32FromJsonNumber(c.number), c.value);
    }
}

// The preference file reads its numbers through the reader: the text of each number decides
// the form the JSON reader keeps it in (digits alone: an integer, signed when negative; a
// fraction, an exponent or more than 64 bits of digits: a double).
TEST(Int32FromJsonNumber, PreferenceFileNumbersReadThroughIt) {
    struct Case {
        const char* text;
        std::optional<int> coins;  // nothing: the member is dropped
    };
    const Case cases[] = {
        {"-2147483648", std::numeric_limits<int>::min()},
        {"2147483647", std::numeric_limits<int>::max()},
        {"-0", 0},
        {"-2147483649", std::nullopt},
        {"2147483648", std::nullopt},
        {"4294967296", std::nullopt},
        {"18446744073709551615", std::nullopt},
        {"18446744073709551616", std::nullopt},  // past 64 bits: a double
        {"-9223372036854775809", std::nullopt},  // past 64 bits: a double
        {"1.0", std::nullopt},
        {"1.5", std::nullopt},
        {"-0.0", std::nullopt},
        {"1e3", std::nullopt},
        {"1E0", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        PreferenceStore store;
        store.SetInt("coins", 7);
        const PreferenceStore::ParseResult parsed = store.Parse(std::string("{\"coins\":") + c.text + "}");
        EXPECT_TRUE(parsed);
        EXPECT_EQ(store.HasKey("coins"), c.coins.has_value()) << "a value that is no 32-bit integer is dropped";
        EXPECT_EQ(store.GetInt("coins", -1), c.coins.value_or(-1));
        EXPECT_EQ(parsed.droppedKeys, c.coins ? std::vector<std::string>{} : std::vector<std::string>{"coins"});
    }
}

}  // namespace
}  // namespace squish
