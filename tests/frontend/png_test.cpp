// Screenshots: the fast encoder's file decodes to exactly the pixels it was given.
#include <gtest/gtest.h>
#include <stb_image.h>

#include <cstdint>
#include <string>

#include "frontend/gl/render_host.h"
#include "tests/support/harness.h"

namespace squish {
namespace {

TEST(Png, FileDecodesToTheSamePixels) {
    // Odd sizes, a gradient, noise and a flat run: every filter path and a row of one pixel.
    for (const auto& [width, height] : {std::pair{37, 23}, std::pair{1, 5}, std::pair{64, 1}}) {
        RgbaImage image;
        image.width = width;
        image.height = height;
        image.rgba.resize(static_cast<size_t>(width * height * 4));
        std::uint32_t state = 12345u;
        for (size_t i = 0; i < image.rgba.size(); ++i) {
            state = state * 1664525u + 1013904223u;
            const size_t pixel = i / 4;
            image.rgba[i] = i % 4 == 3 ? static_cast<std::uint8_t>(pixel < 10 ? 255 : state >> 24)
                                       : static_cast<std::uint8_t>(pixel * 7 + i % 4);
        }
        test::TempDir dir;
        const std::string path = dir.File("shot.png");
        ASSERT_TRUE(WritePng(path, image));
        const std::string bytes = dir.Read("shot.png");
        int w = 0, h = 0, channels = 0;
        stbi_uc* decoded = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()),
                                                 static_cast<int>(bytes.size()), &w, &h, &channels, 4);
        ASSERT_NE(decoded, nullptr) << stbi_failure_reason();
        EXPECT_EQ(w, width);
        EXPECT_EQ(h, height);
        EXPECT_EQ(std::basic_string<std::uint8_t>(decoded, image.rgba.size()),
                  std::basic_string<std::uint8_t>(image.rgba.data(), image.rgba.size()))
            << width << " x " << height;
        stbi_image_free(decoded);
    }
}

}  // namespace
}  // namespace squish
