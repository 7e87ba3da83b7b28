/*
 * Checks how "#" hex colour codes become a Color. One test reads each accepted form, one sweeps
 * every byte through every channel, and one feeds malformed text and expects the caller's colour
 * back untouched. The last covers ParseColorCode, which returns a colour even for bad text and
 * reports the failure in the log.
 */
#include "platform/engine.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace squish {
namespace {

TEST(ColorCode, ParsesEveryForm) {
    struct Case {
        const char* code;
        Color expected;
    };
    // The short forms double each digit: in "#0F08" the alpha digit 8 becomes 0x88 = 136, so
    // 136/255. Codes without alpha digits come out opaque.
    const Case cases[] = {
        {"#FF6F6FFF", {1.0f, 111.0f / 255.0f, 111.0f / 255.0f, 1.0f}},
        {"#ff6f6fff", {1.0f, 111.0f / 255.0f, 111.0f / 255.0f, 1.0f}},
        {"#12345678", {18.0f / 255.0f, 52.0f / 255.0f, 86.0f / 255.0f, 120.0f / 255.0f}},
        {"#aBcDeF", {171.0f / 255.0f, 205.0f / 255.0f, 239.0f / 255.0f, 1.0f}},
        {"#000000", {0.0f, 0.0f, 0.0f, 1.0f}},
        {"#F00", {1.0f, 0.0f, 0.0f, 1.0f}},
        {"#0F08", {0.0f, 1.0f, 0.0f, 136.0f / 255.0f}},
        {"#abc", {170.0f / 255.0f, 187.0f / 255.0f, 204.0f / 255.0f, 1.0f}},
        {"#00000000", {0.0f, 0.0f, 0.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        Color out;
        ASSERT_TRUE(TryParseHtmlString(c.code, out)) << c.code;
        EXPECT_EQ(out, c.expected) << c.code;
    }
}

// Every 8-bit value, in every channel: the channel order and the division by 255 are exact.
TEST(ColorCode, EachComponentIsItsByteOver255) {
    for (int v = 0; v < 256; ++v) {
        for (int channel = 0; channel < 4; ++channel) {
            // The other three bytes differ from each other, so a swapped channel order shows.
            int bytes[4] = {0x11, 0x22, 0x33, 0x44};
            bytes[channel] = v;
            char code[16];
            std::snprintf(code, sizeof code, "#%02X%02x%02X%02x", bytes[0], bytes[1], bytes[2], bytes[3]);
            Color out;
            ASSERT_TRUE(TryParseHtmlString(code, out)) << code;
            const float expected[4] = {bytes[0] / 255.0f, bytes[1] / 255.0f, bytes[2] / 255.0f, bytes[3] / 255.0f};
            EXPECT_EQ(out, (Color{expected[0], expected[1], expected[2], expected[3]})) << code;
        }
    }
}

TEST(ColorCode, RejectsOtherTextAndLeavesTheColour) {
    // Several entries have an accepted length and fail only on a character: "#12 456" is as long
    // as "#RRGGBB". The explicit size 7 keeps the text after the embedded NUL.
    const std::string bad[] = {
        "",
        "#",
        "FF6F6FFF",
        "#FF6F6",
        "#FF6F6FFFF",
        "#FF",
        "#FFFFF",
        "#GG0000",
        "#12 456",
        "# FFF",
        "#-12",
        "#FF6F6FF\xFF",
        std::string("#FF\0FFF", 7),
        "##FFFFFF",
        "#FFFFFF ",
        "red",
    };
    for (const std::string& code : bad) {
        Color out{0.25f, 0.5f, 0.75f, 0.125f};
        EXPECT_FALSE(TryParseHtmlString(code, out)) << code;
        EXPECT_EQ(out, (Color{0.25f, 0.5f, 0.75f, 0.125f})) << code;
    }
    // A view that ends before the last digit never reads past its end.
    const char text[] = "#FFFFFFFF";
    // The view holds "#" and seven digits; the eighth digit lies just past its end.
    Color out;
    EXPECT_FALSE(TryParseHtmlString(std::string_view(text, 8), out));
}

TEST(ColorCode, UnparsableCodeGivesTheFallbackAndOneLine) {
    Log::SetEcho(false);
    // The log is shared, so earlier lines would upset the counts below.
    Log::Clear();
    EXPECT_EQ(ParseColorCode("#FF6F6FFF"), (Color{1.0f, 111.0f / 255.0f, 111.0f / 255.0f, 1.0f}));
    EXPECT_TRUE(Log::Lines().empty());

    EXPECT_EQ(ParseColorCode("#NOPE"), Color::Fallback());
    ASSERT_EQ(Log::Lines().size(), 1u);
    EXPECT_TRUE(Log::Lines()[0].error);
    EXPECT_NE(Log::Lines()[0].text.find("#NOPE"), std::string::npos);
}

}  // namespace
}  // namespace squish
