/*
 * Computes the slime textures from integer hashes, so the same style, seed and size give the same
 * picture. Hash feeds the lattice noise and the jittered spot grid, Fbm layers the noise, and the
 * body and decoration makers mix colours from these for each pixel. Everything that repeats does
 * so a whole number of times across the texture, which is what makes opposite edges meet. Body and
 * decoration pixels are produced by a function handed to MakeDeferredTexture, while the gradient
 * is filled at once.
 */
#include "content/textures.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <vector>

#include "content/pixels.h"

namespace squish {

namespace {

constexpr float kTwoPi = 6.28318530717958647692f;

// Each input has its own odd multiplier, so swapping x and y gives another value; the shifts and
// multiplications then spread every bit. Unsigned overflow wraps by definition. Changing a
// constant here changes every pattern built on it.
std::uint32_t Hash(std::uint32_t x, std::uint32_t y, std::uint32_t seed) {
    std::uint32_t h = seed * 0x9e3779b9u ^ x * 0x85ebca6bu ^ y * 0xc2b2ae35u;
    h ^= h >> 16;
    h *= 0x7feb352du;
    h ^= h >> 15;
    h *= 0x846ca68bu;
    h ^= h >> 16;
    return h;
}

float Hash01(std::uint32_t x, std::uint32_t y, std::uint32_t seed) {
    // Keeps 24 bits because a float holds such integers exactly. Both 0 and 1 can occur.
    return static_cast<float>(Hash(x, y, seed) & 0xffffffu) / static_cast<float>(0xffffff);
}

using pixels::Mix;
using pixels::Smooth;
using pixels::To32;

// Fractal sum of tileable noise: `octaves` layers, each twice as fine and half as strong.
float Fbm(float u, float v, int period, int octaves, std::uint32_t seed) {
    // norm adds up the layer strengths, 0.5 + 0.25 + 0.125 + 0.0625 = 0.9375 for four octaves, and
    // dividing by it brings the sum back to 0 to 1. At least one octave is needed, or this would
    // be 0 / 0.
    float sum = 0.0f, amp = 0.5f, norm = 0.0f;
    for (int o = 0; o < octaves; ++o) {
        // Doubling a whole period keeps it whole: 3 becomes 6, 12 and 24, so every layer still
        // closes at u = 1. The seed offset below gives each layer its own lattice values.
        const int p = period << o;
        sum += TileableNoise(u * static_cast<float>(p), v * static_cast<float>(p), p,
                             seed + static_cast<std::uint32_t>(o) * 977u) *
               amp;
        norm += amp;
        amp *= 0.5f;
    }
    return sum / norm;
}

std::shared_ptr<Texture2D> NewTexture(int width, int height, const std::vector<Color32>& px, const char* name) {
    return pixels::MakeTexture(width, height, px, name, TextureWrapMode::Repeat);
}

// Distance from (u, v) to the nearest of a jittered grid of `cells` x `cells` points, measured
// on the torus so the pattern tiles; `id` receives that point's cell hash.
float NearestSpot(float u, float v, int cells, std::uint32_t seed, std::uint32_t& id, float jitter) {
    // From here distances are in cells; the return value is divided back into texture units, so
    // callers that think in cells multiply by `cells` again.
    const float fu = u * static_cast<float>(cells), fv = v * static_cast<float>(cells);
    const int cu = static_cast<int>(std::floor(fu)), cv = static_cast<int>(std::floor(fv));
    float best = 1e9f;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            // The position uses the unwrapped cell and the hash the wrapped one. With 6 cells, gx
            // = -1 takes the jitter of cell 5 but sits left of the border, just where the
            // neighbouring tile shows that point. Looking one cell around finds every point closer
            // than one cell as long as jitter is at most 1, and callers paint far smaller spots
            // than that.
            const int gx = cu + dx, gy = cv + dy;
            const auto wx = static_cast<std::uint32_t>((gx % cells + cells) % cells);
            const auto wy = static_cast<std::uint32_t>((gy % cells + cells) % cells);
            const float px = static_cast<float>(gx) + 0.5f + (Hash01(wx, wy, seed) - 0.5f) * jitter;
            const float py = static_cast<float>(gy) + 0.5f + (Hash01(wx, wy, seed + 1u) - 0.5f) * jitter;
            const float d = std::hypot(fu - px, fv - py);
            if (d < best) {
                best = d;
                id = Hash(wx, wy, seed + 7u);
            }
        }
    return best / static_cast<float>(cells);
}

}  // namespace

// Blends the hash values of the four lattice corners around (x, y), so the result stays within 0
// to 1. Corners wrap at `period`: with period 4, x = 3.5 lies between columns 3 and 0, and x = 4
// gives the same value as x = 0. The second modulo in `wrap` is needed because % keeps the sign of
// a negative index.
float TileableNoise(float x, float y, int period, std::uint32_t seed) {
    assert(period > 0);
    const int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y));
    const float fx = x - static_cast<float>(ix), fy = y - static_cast<float>(iy);
    auto wrap = [period](int i) { return static_cast<std::uint32_t>((i % period + period) % period); };
    const float a = Hash01(wrap(ix), wrap(iy), seed), b = Hash01(wrap(ix + 1), wrap(iy), seed);
    const float c = Hash01(wrap(ix), wrap(iy + 1), seed), d = Hash01(wrap(ix + 1), wrap(iy + 1), seed);
    // Quintic fade: no visible lattice creases in the highlights.
    auto fade = [](float t) { return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f); };
    const float u = fade(fx), v = fade(fy);
    const float top = a + (b - a) * u, bottom = c + (d - c) * u;
    return top + (bottom - top) * v;
}

std::shared_ptr<Texture2D> MakeBodyTexture(const BodyStyle& s, int size) {
    assert(size >= 16 && (size & (size - 1)) == 0 && "body textures are power-of-two squares");
    // Rounding to a whole number keeps the pattern tileable, and the minimum of 1 covers scales
    // that round to 0.
    const int period = std::max(1, static_cast<int>(std::lround(s.scale)));
    // Captures by value, so the function stays usable after this call has returned and its
    // arguments are gone.
    auto make = [s, size, period] {
        std::vector<Color32> pixels(static_cast<size_t>(size) * static_cast<size_t>(size));
        const float inv = 1.0f / static_cast<float>(size);
        // Each row writes only its own pixels, so rows don't depend on one another's order. All of
        // them must be finished when ForRows returns, since `pixels` is handed on right after it.
        pixels::ForRows(size, [&](int y) {
            for (int x = 0; x < size; ++x) {
                const float u = (static_cast<float>(x) + 0.5f) * inv, v = (static_cast<float>(y) + 0.5f) * inv;
                const float n = Fbm(u, v, period, 4, s.seed);
                Color c = s.base;
                switch (s.pattern) {
                    case BodyPattern::SoftNoise: c = Mix(s.base, s.accent, Smooth(0.3f, 0.75f, n)); break;
                    case BodyPattern::Speckles: {
                        c = Mix(s.base, s.accent, Smooth(0.35f, 0.8f, n) * 0.6f);
                        std::uint32_t id = 0;
                        const float d = NearestSpot(u, v, period * 4, s.seed + 11u, id, 0.9f);
                        // The low byte of the spot's hash sets a radius of 0.10 to 0.22 cells,
                        // divided by the cell count to match the units of d. With period 4 there
                        // are 16 cells across, so radii run from 0.00625 to 0.01375 of the
                        // texture.
                        const float radius =
                            (0.10f + 0.12f * static_cast<float>(id & 0xff) / 255.0f) / static_cast<float>(period * 4);
                        // Bits 8 and 9 leave out about one spot in four, which breaks up the grid.
                        // They are separate from the size bits, so presence and size are
                        // unrelated.
                        if ((id >> 8 & 3u) != 0) c = Mix(c, s.detail, 1.0f - Smooth(radius * 0.7f, radius, d));
                        break;
                    }
                    case BodyPattern::Stripes: {
                        // Moving u or v by 1 adds `period` full turns to the sine, so the slanted
                        // stripes tile. The noise bends them by at most 0.175 of the texture
                        // either way.
                        const float wave =
                            std::sin((u + v + (n - 0.5f) * 0.35f) * kTwoPi * static_cast<float>(period)) * 0.5f + 0.5f;
                        c = Mix(s.base, s.accent, Smooth(0.25f, 0.75f, wave));
                        break;
                    }
                    case BodyPattern::Marble: {
                        // Soft swirls: bands of the accent folded by warped noise, with a faint
                        // lighter core, like two colours of slime half kneaded together.
                        const float warp = Fbm(u + 0.31f, v + 0.17f, period, 3, s.seed + 5u);
                        // v enters only through the warp, so without it these would be straight
                        // vertical bands. The warp itself tiles, so adding it keeps the seam
                        // closed.
                        const float band =
                            std::sin((u + warp * 1.6f) * kTwoPi * static_cast<float>(period)) * 0.5f + 0.5f;
                        c = Mix(s.base, s.accent, Smooth(0.2f, 0.8f, band));
                        c = Mix(c, s.detail, Smooth(0.82f, 1.0f, band) * 0.35f);
                        break;
                    }
                }
                // The body is opaque whatever alpha the style's colours carry.
                c.a = 1.0f;
                pixels[static_cast<size_t>(y * size + x)] = To32(c);
            }
        });
        return pixels;
    };
    return pixels::MakeDeferredTexture(size, size, make, "SlimeBody", TextureWrapMode::Repeat);
}

std::shared_ptr<Texture2D> MakeDecorationTexture(DecorationPattern pattern, std::uint32_t seed, int size) {
    assert(size >= 16 && (size & (size - 1)) == 0 && "decoration textures are power-of-two squares");
    // Static storage lets the function below use the table without capturing it. White stays last
    // because glitter picks from the first five only.
    static constexpr Color kCandy[6] = {{1.0f, 0.35f, 0.55f, 1}, {1.0f, 0.85f, 0.25f, 1}, {0.35f, 0.8f, 1.0f, 1},
                                        {0.55f, 1.0f, 0.5f, 1},  {0.8f, 0.5f, 1.0f, 1},   {1.0f, 1.0f, 1.0f, 1}};
    auto make = [pattern, seed, size] {
        std::vector<Color32> pixels(static_cast<size_t>(size) * static_cast<size_t>(size));
        const float inv = 1.0f / static_cast<float>(size);
        pixels::ForRows(size, [&](int y) {
            for (int x = 0; x < size; ++x) {
                const float u = (static_cast<float>(x) + 0.5f) * inv, v = (static_cast<float>(y) + 0.5f) * inv;
                Color c{1, 1, 1, 0};
                std::uint32_t id = 0;
                switch (pattern) {
                    case DecorationPattern::Sprinkles: {
                        const int cells = 8;
                        const float fu = u * cells, fv = v * cells;
                        const int cu = static_cast<int>(fu), cv = static_cast<int>(fv);
                        // One rounded rod per cell, at a random angle.
                        for (int dy = -1; dy <= 1 && c.a == 0.0f; ++dy)
                            for (int dx = -1; dx <= 1; ++dx) {
                                const int gx = cu + dx, gy = cv + dy;
                                const auto wx = static_cast<std::uint32_t>((gx % cells + cells) % cells);
                                const auto wy = static_cast<std::uint32_t>((gy % cells + cells) % cells);
                                const float px = static_cast<float>(gx) + 0.5f + (Hash01(wx, wy, seed) - 0.5f) * 0.6f;
                                const float py =
                                    static_cast<float>(gy) + 0.5f + (Hash01(wx, wy, seed + 1u) - 0.5f) * 0.6f;
                                const float angle = Hash01(wx, wy, seed + 2u) * kTwoPi;
                                const float ax = std::cos(angle), ay = std::sin(angle);
                                const float rx = fu - px, ry = fv - py;
                                // Clamping the projection gives the nearest point on a segment
                                // 0.44 cells long, which rounds the ends. A point 0.3 along the
                                // axis is measured from 0.22, so d = 0.08, just inside the fading
                                // edge at 0.085.
                                const float along = std::clamp(rx * ax + ry * ay, -0.22f, 0.22f);
                                const float d = std::hypot(rx - ax * along, ry - ay * along);
                                const float a = 1.0f - Smooth(0.06f, 0.085f, d);
                                if (a > 0.0f) {
                                    c = kCandy[Hash(wx, wy, seed + 3u) % 6];
                                    c.a = a;
                                    break;
                                }
                            }
                        break;
                    }
                    case DecorationPattern::Glitter: {
                        const float d = NearestSpot(u, v, 48, seed, id, 0.95f) * 48.0f;
                        const float sparkle =
                            1.0f - Smooth(0.0f, 0.12f + 0.1f * static_cast<float>(id & 0xff) / 255.0f, d);
                        // Bit 8 drops about half the flakes, and the bits from 12 up choose the
                        // tint, apart from the low byte that sets the size.
                        if ((id >> 8 & 1u) != 0 && sparkle > 0.0f) {
                            c = Mix(Color{1, 1, 1, 1}, kCandy[(id >> 12) % 5], 0.35f);
                            c.a = sparkle;
                        }
                        break;
                    }
                    case DecorationPattern::Dots: {
                        // Zero jitter puts each dot at its cell's centre, so the seed has no
                        // effect on this pattern.
                        const float d = NearestSpot(u, v, 6, seed, id, 0.0f) * 6.0f;
                        const float a = 1.0f - Smooth(0.16f, 0.19f, d);
                        if (a > 0.0f) {
                            c = Color{1, 1, 1, a * 0.9f};
                        }
                        break;
                    }
                }
                pixels[static_cast<size_t>(y * size + x)] = To32(c);
            }
        });
        return pixels;
    };
    return pixels::MakeDeferredTexture(size, size, make, "SlimeDecoration", TextureWrapMode::Repeat);
}

BodyStyle PredefinedBodyStyle(int index) {
    // Hand-made looks first: bubble-gum, mint, lemon, lavender, peach, ocean, berry, galaxy.
    static const BodyStyle kLooks[] = {
        {BodyPattern::SoftNoise, {1.0f, 0.47f, 0.7f, 1}, {1.0f, 0.64f, 0.82f, 1}, {1, 1, 1, 1}, 3.0f, 11},
        {BodyPattern::Speckles, {0.45f, 0.92f, 0.78f, 1}, {0.7f, 1.0f, 0.9f, 1}, {1.0f, 1.0f, 1.0f, 1}, 4.0f, 12},
        {BodyPattern::Stripes, {1.0f, 0.86f, 0.3f, 1}, {1.0f, 0.96f, 0.7f, 1}, {1, 1, 1, 1}, 3.0f, 13},
        {BodyPattern::Marble, {0.7f, 0.55f, 1.0f, 1}, {0.85f, 0.75f, 1.0f, 1}, {1.0f, 1.0f, 1.0f, 1}, 2.0f, 14},
        {BodyPattern::SoftNoise, {1.0f, 0.62f, 0.45f, 1}, {1.0f, 0.82f, 0.62f, 1}, {1, 1, 1, 1}, 5.0f, 15},
        {BodyPattern::Stripes, {0.25f, 0.6f, 1.0f, 1}, {0.55f, 0.9f, 1.0f, 1}, {1, 1, 1, 1}, 2.0f, 16},
        {BodyPattern::Speckles, {0.85f, 0.2f, 0.45f, 1}, {1.0f, 0.45f, 0.6f, 1}, {1.0f, 0.9f, 0.95f, 1}, 3.0f, 17},
        {BodyPattern::Marble, {0.2f, 0.15f, 0.45f, 1}, {0.4f, 0.25f, 0.7f, 1}, {0.95f, 0.8f, 1.0f, 1}, 2.0f, 18},
    };
    constexpr int kCount = static_cast<int>(sizeof kLooks / sizeof kLooks[0]);
    // Indices 0 to 7 come from the table. Adding a row moves the start of the generated looks, and
    // so changes the look of the index it takes over.
    if (index >= 0 && index < kCount) return kLooks[index];
    // Beyond the hand-made looks: a hue walk by the golden angle, pastel and saturated in turn.
    const int k = index < 0 ? -index : index;
    // Neighbouring indices land far apart on the colour wheel: 8 gives a hue of about 0.944 and 9
    // about 0.562. Negative indices use their absolute value here, so -9 and 9 look the same.
    const float hue = std::fmod(static_cast<float>(k) * 0.618034f, 1.0f);
    // Each channel is a clamped ramp around the hue circle, and s blends it from white. Hue 0
    // gives r = 1, g = 0, b = 0, which is red at s = 1.
    auto hsv = [](float h, float s, float v) {
        const float r = std::clamp(std::fabs(h * 6.0f - 3.0f) - 1.0f, 0.0f, 1.0f);
        const float g = std::clamp(2.0f - std::fabs(h * 6.0f - 2.0f), 0.0f, 1.0f);
        const float b = std::clamp(2.0f - std::fabs(h * 6.0f - 4.0f), 0.0f, 1.0f);
        return Color{v * (1.0f - s + s * r), v * (1.0f - s + s * g), v * (1.0f - s + s * b), 1.0f};
    };
    BodyStyle s;
    // The modulo must match the number of patterns. Scale uses the same remainder, so a generated
    // pattern always comes with the same scale: k = 9 gives pattern value 1, scale 3 and seed 109.
    s.pattern = static_cast<BodyPattern>(k % 4);
    s.base = hsv(hue, (k & 1) ? 0.55f : 0.75f, 1.0f);
    s.accent = hsv(std::fmod(hue + 0.06f, 1.0f), 0.35f, 1.0f);
    s.detail = {1, 1, 1, 1};
    s.scale = static_cast<float>(2 + k % 4);
    // Starting at 100 keeps generated seeds clear of the table's 11 to 18.
    s.seed = static_cast<std::uint32_t>(100 + k);
    return s;
}

std::shared_ptr<Texture2D> MakeGradientTexture(Color bottom, Color top, int width, int height) {
    std::vector<Color32> pixels(static_cast<size_t>(width) * static_cast<size_t>(height));
    for (int y = 0; y < height; ++y) {
        // Samples at row centres, so four rows use 0.125, 0.375, 0.625 and 0.875. Row 0 is the
        // bottom, and a row needs only one colour.
        const float t = Smooth(0.0f, 1.0f, (static_cast<float>(y) + 0.5f) / static_cast<float>(height));
        const Color32 c = To32(Mix(bottom, top, t));
        for (int x = 0; x < width; ++x) pixels[static_cast<size_t>(y * width + x)] = c;
    }
    auto tex = NewTexture(width, height, pixels, "Gradient");
    // Replaces the Repeat mode set by NewTexture; otherwise filtering at the border would blend
    // the top colour into the bottom one.
    tex->wrapMode = TextureWrapMode::Clamp;
    tex->filterMode = FilterMode::Bilinear;
    return tex;
}

}  // namespace squish
