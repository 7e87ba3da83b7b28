/*
 * Builds each smaller level of a texture from the one just above it, then uploads the whole chain.
 * Colour bytes are decoded to linear light through a table, averaged, and encoded again by a
 * search among midpoints; other channels are averaged as they are. Both tables are filled on first
 * use and shared by all later calls.
 */
#include "frontend/gl/mip_chain.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace squish::gl {

namespace {

float SrgbToLinear(float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); }

const std::array<float, 256>& DecodeTable() {
    static const std::array<float, 256> table = [] {
        std::array<float, 256> t{};
        for (int i = 0; i < 256; ++i) t[static_cast<size_t>(i)] = SrgbToLinear(static_cast<float>(i) / 255.0f);
        return t;
    }();
    return table;
}

// The sRGB byte nearest to linear `v`: a search in the table of byte midpoints keeps it exact.
std::uint8_t EncodeSrgb(float v) {
    // Entry i is the linear value halfway between bytes i and i + 1, so 256 bytes need 255
    // borders.
    static const std::array<float, 255> midpoints = [] {
        std::array<float, 255> m{};
        for (int i = 0; i < 255; ++i) m[static_cast<size_t>(i)] = SrgbToLinear((static_cast<float>(i) + 0.5f) / 255.0f);
        return m;
    }();
    // The number of borders at or below `v` is the byte itself. Black and white average to 0.5 in
    // linear light, which gives 188, not 128; anything past the last border gives 255.
    return static_cast<std::uint8_t>(std::upper_bound(midpoints.begin(), midpoints.end(), v) - midpoints.begin());
}

}  // namespace

// A 5 x 3 picture yields 2 x 1 and 1 x 1; a 1 x 1 picture yields an empty chain.
std::vector<MipLevel> MakeMipChain(const std::uint8_t* pixels, int width, int height, int channels, bool srgb) {
    std::vector<MipLevel> levels;
    const std::array<float, 256>& decode = DecodeTable();
    const std::uint8_t* above = pixels;
    int w = width, h = height;
    while (w > 1 || h > 1) {
        MipLevel level;
        level.width = std::max(1, w / 2);
        level.height = std::max(1, h / 2);
        level.pixels.resize(static_cast<size_t>(level.width) * static_cast<size_t>(level.height) *
                            static_cast<size_t>(channels));
        // A side already down to 1 is not halved, so its step is 1; a step of 2 would read past
        // the image.
        const int sx = w > 1 ? 2 : 1, sy = h > 1 ? 2 : 1;
        const float share = 1.0f / static_cast<float>(sx * sy);
        for (int y = 0; y < level.height; ++y)
            for (int x = 0; x < level.width; ++x)
                for (int c = 0; c < channels; ++c) {
                    // A fourth channel is alpha, which sRGB textures store linearly.
                    const bool curve = srgb && c < 3;
                    float sum = 0.0f;
                    for (int dy = 0; dy < sy; ++dy)
                        for (int dx = 0; dx < sx; ++dx) {
                            const std::uint8_t v = above[(static_cast<size_t>(y * sy + dy) * static_cast<size_t>(w) +
                                                          static_cast<size_t>(x * sx + dx)) *
                                                             static_cast<size_t>(channels) +
                                                         static_cast<size_t>(c)];
                            sum += curve ? decode[v] : static_cast<float>(v);
                        }
                    const float mean = sum * share;
                    level.pixels[(static_cast<size_t>(y) * static_cast<size_t>(level.width) + static_cast<size_t>(x)) *
                                     static_cast<size_t>(channels) +
                                 static_cast<size_t>(c)] =
                        curve ? EncodeSrgb(mean) : static_cast<std::uint8_t>(std::lround(std::min(mean, 255.0f)));
                }
        levels.push_back(std::move(level));
        // Taken from the stored level, as `level` has just been moved from.
        above = levels.back().pixels.data();
        w = levels.back().width;
        h = levels.back().height;
    }
    return levels;
}

void UploadMipmapped(GLint internalFormat, GLenum format, const std::uint8_t* pixels, int width, int height,
                     int channels, bool srgb) {
    // Rows are unpadded: three channels at width 2 make 6 bytes, which GL's default alignment of 4
    // would read as 8.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, internalFormat, width, height, 0, format, GL_UNSIGNED_BYTE, pixels);
    const std::vector<MipLevel> levels = MakeMipChain(pixels, width, height, channels, srgb);
    for (size_t i = 0; i < levels.size(); ++i)
        glTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(i + 1), internalFormat, levels[i].width, levels[i].height, 0,
                     format, GL_UNSIGNED_BYTE, levels[i].pixels.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
    // The chain leaves out level 0, so its length is also the last level's number: 4 x 4 has two
    // levels below it and a maximum of 2.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, static_cast<GLint>(levels.size()));
}

}  // namespace squish::gl
