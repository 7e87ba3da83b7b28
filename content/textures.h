// Procedural textures for slime bodies and decorations, made at start-up. Every texture tiles
// seamlessly (the materials repeat them many times across a slime), and the same arguments
// always give the same pixels.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/engine.h"
#include "platform/render.h"

namespace squish {

// Kinds of body texture (opaque) and decoration layer (mostly transparent).
enum class BodyPattern {
    SoftNoise,  // two colours blended by soft cloudy noise, a little pearly sheen
    Speckles,   // a soft base with small round speckles of a third colour
    Stripes,    // soft wavy bands of the two colours
    Marble,     // thin swirled veins of the second colour
};
enum class DecorationPattern {
    Sprinkles,  // little rounded candy sprinkles in bright colours
    Glitter,    // tiny bright sparkles
    Dots,       // polka dots
};

struct BodyStyle {
    BodyPattern pattern = BodyPattern::SoftNoise;
    Color base{1.0f, 0.55f, 0.75f, 1.0f};
    Color accent{1.0f, 0.8f, 0.9f, 1.0f};
    Color detail{1.0f, 1.0f, 1.0f, 1.0f};  // speckles
    float scale = 4.0f;                    // noise cells across the texture
    std::uint32_t seed = 1;
};

// A `size` x `size` RGBA texture (size a power of two, >= 16), bilinear, repeating, with mips.
[[nodiscard]] std::shared_ptr<Texture2D> MakeBodyTexture(const BodyStyle& style, int size = 256);
[[nodiscard]] std::shared_ptr<Texture2D> MakeDecorationTexture(DecorationPattern pattern, std::uint32_t seed,
                                                               int size = 256);

// The body texture of a predefined slime look, `index` 0, 1, 2, ...: a varied, pleasant palette
// that never runs out (indexes past the hand-made looks get generated ones).
[[nodiscard]] BodyStyle PredefinedBodyStyle(int index);

// A smooth vertical gradient, bottom colour to top colour (for backdrops), `width` x `height`.
[[nodiscard]] std::shared_ptr<Texture2D> MakeGradientTexture(Color bottom, Color top, int width = 4, int height = 256);

// Tileable value noise in 0..1 at (x, y) with the lattice repeating every `period` cells.
[[nodiscard]] float TileableNoise(float x, float y, int period, std::uint32_t seed);

}  // namespace squish
