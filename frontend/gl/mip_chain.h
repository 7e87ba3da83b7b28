// Mipmaps made on the CPU and uploaded level by level. glGenerateMipmap on a software driver
// (llvmpipe) compiles a blit shader per texture format the first time, some tens of ms each
// that a start-up pays; a box filter here costs well under a millisecond for the game's
// textures. Colour channels of sRGB textures are averaged in linear light, as GL does.
#pragma once

#include <cstdint>
#include <vector>

#include "frontend/gl/gl.h"

namespace squish::gl {

struct MipLevel {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  // rows of width x channels bytes, no padding
};

// The levels below `pixels` (width x height x channels bytes) down to 1 x 1: each level is
// max(1, floor(size / 2)) a side, each texel the mean of the 2 x 2 (or 2 x 1, 1 x 2) texels
// above it. `srgb`: the first three of four channels are sRGB-encoded.
[[nodiscard]] std::vector<MipLevel> MakeMipChain(const std::uint8_t* pixels, int width, int height, int channels,
                                                 bool srgb);

// Uploads level 0 and its chain into the bound GL_TEXTURE_2D (unpack alignment 1) and sets the
// texture's level range.
void UploadMipmapped(GLint internalFormat, GLenum format, const std::uint8_t* pixels, int width, int height,
                     int channels, bool srgb);

}  // namespace squish::gl
