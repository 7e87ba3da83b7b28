// Mipmaps made on the CPU: sRGB colours average in linear light (black and white make the sRGB
// grey of half the light, 188, not 128), alpha and linear data average as numbers, and odd or
// thin sizes halve down to 1 x 1 as GL sizes its levels.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "frontend/gl/mip_chain.h"

namespace squish {
namespace {

TEST(MipChain, AveragesSrgbColoursInLinearLightAndTheRestAsNumbers) {
    struct Case {
        const char* name;
        bool srgb;
        std::uint8_t expectedColour;
    };
    for (const Case c : {Case{"sRGB", true, 188}, Case{"linear", false, 128}}) {
        SCOPED_TRACE(c.name);
        // 2 x 2: two black texels and two white ones; alpha 0 and 255 alike.
        const std::vector<std::uint8_t> px = {0, 0, 0, 0, 255, 255, 255, 255, 255, 255, 255, 255, 0, 0, 0, 0};
        const auto levels = gl::MakeMipChain(px.data(), 2, 2, 4, c.srgb);
        ASSERT_EQ(levels.size(), 1u);
        EXPECT_EQ(levels[0].pixels,
                  (std::vector<std::uint8_t>{c.expectedColour, c.expectedColour, c.expectedColour, 128}));
    }
}

TEST(MipChain, LevelsHalveDownToOneTexel) {
    struct Case {
        int width, height;
        std::vector<std::pair<int, int>> sizes;
    };
    const Case cases[] = {
        {8, 8, {{4, 4}, {2, 2}, {1, 1}}},
        {5, 3, {{2, 1}, {1, 1}}},
        {4, 1, {{2, 1}, {1, 1}}},
        {1, 1, {}},
    };
    for (const Case& c : cases) {
        const std::vector<std::uint8_t> px(static_cast<size_t>(c.width * c.height), 200);
        const auto levels = gl::MakeMipChain(px.data(), c.width, c.height, 1, false);
        std::vector<std::pair<int, int>> sizes;
        for (const auto& l : levels) {
            sizes.emplace_back(l.width, l.height);
            for (const std::uint8_t v : l.pixels) EXPECT_EQ(v, 200) << "a flat picture stays flat";
        }
        EXPECT_EQ(sizes, c.sizes) << c.width << " x " << c.height;
    }
}

}  // namespace
}  // namespace squish
