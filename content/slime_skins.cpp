/*
 * Paints tiling slime skins from formulas, as a colour picture with a matching normal map, and
 * holds the tables of ready-made styles. MakeSkinTexture wraps a style in two deferred textures;
 * the first fill runs Shade over the whole tile through ShadeAll, then turns the texels into both
 * pixel sets. The patterns repeat after a whole number of cells, so opposite edges of a tile meet.
 * Position and seed alone decide a value, so a style repeats exactly and rows can be shaded in any
 * order.
 */
#include "content/slime_skins.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <vector>

#include "content/pixels.h"
#include "content/textures.h"

namespace squish {

namespace {

constexpr float kTwoPi = 6.28318530717958647692f;

using pixels::Mix;
using pixels::Smooth;
using pixels::To32;

// Scrambles a grid point and a seed into 32 bits. Unsigned overflow wraps by definition, so the
// result is the same on every platform; changing a constant changes the look of each skin built on
// Voronoi.
std::uint32_t Hash(std::uint32_t x, std::uint32_t y, std::uint32_t seed) {
    std::uint32_t h = seed * 0x27d4eb2du ^ x * 0x85ebca6bu ^ y * 0xc2b2ae35u;
    h ^= h >> 15;
    h *= 0x2c1b3c6du;
    h ^= h >> 12;
    h *= 0x297a2d39u;
    h ^= h >> 15;
    return h;
}

float Hash01(std::uint32_t x, std::uint32_t y, std::uint32_t seed) {
    // Keeps 24 bits, as many as a float holds exactly, so both 0 and 1 can occur.
    return static_cast<float>(Hash(x, y, seed) & 0xffffffu) / static_cast<float>(0xffffff);
}

// Fractal tileable noise: `octaves` layers, each twice as fine and half as strong, 0..1.
float Fbm(float u, float v, int period, int octaves, std::uint32_t seed) {
    float sum = 0.0f, amp = 0.5f, norm = 0.0f;
    for (int o = 0; o < octaves; ++o) {
        // The period doubles with the frequency, which keeps a whole number of noise cells in the
        // tile at each octave: period 2 gives 2, 4, 8, 16.
        const int p = period << o;
        sum += TileableNoise(u * static_cast<float>(p), v * static_cast<float>(p), p,
                             seed + static_cast<std::uint32_t>(o) * 131u) *
               amp;
        norm += amp;
        amp *= 0.5f;
    }
    // Dividing by the summed weights makes the range independent of the octave count; four octaves
    // sum to only 0.9375.
    return sum / norm;
}

// The two nearest points of a jittered grid of `cells` x `cells` points on the torus (so the
// pattern tiles), in cell units, and the nearest point's hash.
struct Cell {
    // Both distances start far above any real one, so the first point tested becomes the nearest.
    float f1 = 1e9f;
    float f2 = 1e9f;
    std::uint32_t id = 0;
    [[nodiscard]] float edge() const { return f2 - f1; }  // ~0 on the border between two cells
};

Cell Voronoi(float u, float v, int cells, float jitter, std::uint32_t seed) {
    const float fu = u * static_cast<float>(cells), fv = v * static_cast<float>(cells);
    const int cu = static_cast<int>(std::floor(fu)), cv = static_cast<int>(std::floor(fv));
    Cell c;
    // Two rings of neighbours are needed: with full jitter the point of the texel's own cell can
    // be 1.41 units away, while one two cells over can be as near as 1. Points three cells over
    // are at least 2 away and cannot win.
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx) {
            const int gx = cu + dx, gy = cv + dy;
            // The wrapped index feeds the hash, so the same points return past the tile's edge:
            // with 4 cells, -1 becomes 3. Adding cells is needed because the C++ remainder of a
            // negative number is not positive.
            const auto wx = static_cast<std::uint32_t>((gx % cells + cells) % cells);
            const auto wy = static_cast<std::uint32_t>((gy % cells + cells) % cells);
            // The unwrapped index gives the place, so a neighbour past the edge lies beside the
            // texel and not a whole tile away. Jitter 1 lets a point roam its full cell, 0 would
            // pin it to the centre.
            const float px = static_cast<float>(gx) + 0.5f + (Hash01(wx, wy, seed) - 0.5f) * jitter;
            const float py = static_cast<float>(gy) + 0.5f + (Hash01(wx, wy, seed + 1u) - 0.5f) * jitter;
            const float d = std::hypot(fu - px, fv - py);
            if (d < c.f1) {
                // The old nearest point drops to second place before it is overwritten; in the
                // other order f1 and f2 would come out equal and edge() would be 0.
                c.f2 = c.f1;
                c.f1 = d;
                // A separate seed offset keeps the id, and the shades drawn from it, unrelated to
                // where the point sits.
                c.id = Hash(wx, wy, seed + 7u);
            } else if (d < c.f2) {
                c.f2 = d;
            }
        }
    return c;
}

Color Scaled(Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

// Reads one byte of the id as 0..1. Different shifts read different bytes, so one id can supply a
// shade and two tilts that do not follow each other.
float IdUnit(std::uint32_t id, int shift) { return static_cast<float>((id >> shift) & 0xffu) / 255.0f; }

// One texel: its colour, its height (for the relief), or a tilt given outright (flakes).
struct Texel {
    Color color;
    float height = 0.0f;
    bool tilted = false;
    float tiltX = 0.0f, tiltY = 0.0f;
};

// Depends only on the style and the position. Each case sets a colour, plus a height for
// NormalMapPixels or, for Glitter, a tilt.
Texel Shade(const SkinStyle& s, float u, float v) {
    // Rounded to a whole count, since a fractional one would break the tiling, and at least 1,
    // since Voronoi takes remainders by it: 2.4 becomes 2, 0.3 becomes 1.
    const int period = std::max(1, static_cast<int>(std::lround(s.cells)));
    Texel t;
    switch (s.kind) {
        case SkinKind::Glossy: {
            const float n = Fbm(u, v, period, 4, s.seed);
            // The first noise shifts where the second is sampled, by up to 0.3 of a tile, which
            // draws its blobs out into swirls. The shift tiles as well, so the edges still meet.
            const float swirl = Fbm(u + n * 0.3f, v, period, 3, s.seed + 3u);
            t.color = Mix(s.base, s.accent, Smooth(0.3f, 0.75f, n));
            t.color = Mix(t.color, s.detail, Smooth(0.7f, 0.95f, swirl) * 0.35f);
            t.height = n;
            break;
        }
        case SkinKind::Virus: {
            const Cell c = Voronoi(u, v, period * 2, 0.6f, s.seed);
            // Full within 0.05 cells of the point and gone beyond 0.45, so each cell carries one
            // separate round knob.
            const float knob = 1.0f - Smooth(0.05f, 0.45f, c.f1);
            // The square root steepens the flank and rounds the top: a knob value of 0.25 already
            // stands at 0.5.
            const float dome = std::sqrt(std::max(knob, 0.0f));
            const float skin = Fbm(u, v, period * 2, 3, s.seed + 5u);
            t.color = Mix(s.base, s.accent, Smooth(0.15f, 0.75f, knob) * (0.7f + 0.3f * skin));
            t.color = Mix(t.color, s.detail, Smooth(0.78f, 0.97f, knob));
            t.height = dome * 0.85f + skin * 0.15f;
            break;
        }
        case SkinKind::Organic: {
            const Cell c = Voronoi(u, v, period * 2, 0.85f, s.seed);
            // edge() nears 0 on a border, so this is 1 there and fades out by 0.14. It is mixed in
            // last, so the membranes stay on top of the nucleus tint.
            const float membrane = 1.0f - Smooth(0.0f, 0.14f, c.edge());
            const float inside = Fbm(u, v, period * 2, 3, s.seed + 9u);
            const float nucleus = 1.0f - Smooth(0.08f, 0.16f, c.f1);
            t.color = Mix(s.base, s.accent, Smooth(0.3f, 0.8f, inside) * 0.8f + IdUnit(c.id, 0) * 0.2f);
            t.color = Mix(t.color, s.detail, nucleus * 0.35f);
            t.color = Mix(t.color, s.detail, membrane * 0.85f);
            // Height falls to almost nothing at the borders, which leaves the membranes in grooves
            // between raised cells.
            t.height = Smooth(0.0f, 0.45f, c.edge()) * 0.9f + inside * 0.1f;
            break;
        }
        case SkinKind::AlienSkin: {
            const Cell c = Voronoi(u, v, period * 3, 0.7f, s.seed);
            const float mottled = Fbm(u, v, period, 4, s.seed + 2u);
            const float plate = std::sqrt(Smooth(0.0f, 0.35f, c.edge()));
            t.color = Mix(s.base, s.accent, Smooth(0.35f, 0.7f, mottled));
            // Each scale gets its own brightness, from 0.85 to 1.15 times the mottled colour.
            t.color = Scaled(t.color, 0.85f + 0.3f * IdUnit(c.id, 8));
            // The detail colour fills the gaps between scales, but a quarter of the hide colour
            // remains even where plate is 0.
            t.color = Mix(s.detail, t.color, 0.25f + 0.75f * plate);
            t.height = plate * 0.8f + mottled * 0.2f;
            break;
        }
        case SkinKind::Tissue: {
            const float warp = Fbm(u, v, period, 3, s.seed);
            // v runs through period * 3 full waves per tile, a whole number, so the fibres join at
            // the edge; the noise bends them by up to two waves.
            const float fibre = std::sin((v * static_cast<float>(period * 3) + warp * 2.0f) * kTwoPi) * 0.5f + 0.5f;
            const float fine = Fbm(u, v, period * 4, 2, s.seed + 4u);
            t.color = Mix(s.base, s.accent, Smooth(0.2f, 0.9f, fibre));
            // Only crests that also have enough fine noise light up: at fibre 1, fine must pass
            // one third for the sum to exceed 0.8.
            t.color = Mix(t.color, s.detail, Smooth(0.8f, 1.0f, fibre * 0.7f + fine * 0.3f) * 0.5f);
            t.height = fibre * 0.7f + fine * 0.3f;
            break;
        }
        case SkinKind::Stone: {
            // Repeated 18 x 12 times across a slime, a tile is only a few dozen pixels on the
            // screen: anything at the tile's own scale repeats into a lattice. So a tile holds
            // only fine, uneven granite: many small grains of random shade, rare dark and light
            // flecks, and a barely raised grain, with no feature as large as the tile.
            const Cell grainCell = Voronoi(u, v, period * 12, 1.0f, s.seed);
            const float shade = IdUnit(grainCell.id, 0);
            const float fine = Fbm(u, v, period * 8, 2, s.seed + 3u);
            // The top byte picks flecks and the lowest byte the shade, so a dark fleck can fall on
            // a grain of any shade.
            const std::uint32_t kind = grainCell.id >> 24;
            const float fleck = kind < 24 ? 1.0f : 0.0f;    // about one grain in ten is dark
            const float quartz = kind > 236 ? 1.0f : 0.0f;  // and a few are pale
            // Low contrast within the tile: strong marks would line up into rows across the slime.
            t.color = Mix(s.base, s.accent, 0.35f + 0.3f * (shade * 0.6f + fine * 0.4f));
            t.color = Mix(t.color, s.detail, fleck * 0.3f);
            t.color = Mix(t.color, Color{0.95f, 0.94f, 0.92f, 1.0f}, quartz * 0.25f);
            t.height = fine * 0.6f + shade * 0.3f + Smooth(0.0f, 0.06f, grainCell.edge()) * 0.1f;
            break;
        }
        case SkinKind::Abstract: {
            const float warp = Fbm(u, v, period, 3, s.seed);
            // One tile further in u or v adds exactly period, a whole number of three-colour
            // cycles, so the stripes line up at the edge.
            const float along = (u + v) * static_cast<float>(period) + warp * 1.8f;
            const float band = along - std::floor(along);
            // Picks the stripe within a cycle: along = 1.5 gives floor(4.5) = 4, and 4 % 3 = 1,
            // the accent. There third is 0.5, so the colour is unmixed; only the last tenth of a
            // stripe blends into the next colour.
            const int which = static_cast<int>(std::floor(along * 3.0f)) % 3;
            const float third = along * 3.0f - std::floor(along * 3.0f);
            const Color colours[3] = {s.base, s.accent, s.detail};
            const Color here = colours[(which + 3) % 3], next = colours[(which + 1) % 3];
            t.color = Mix(here, next, Smooth(0.9f, 1.0f, third));
            // Each stripe is a plateau that drops at both sides, with a slight ramp over the whole
            // cycle of three.
            t.height = Smooth(0.0f, 0.12f, third) * (1.0f - Smooth(0.88f, 1.0f, third)) * 0.8f + band * 0.2f;
            break;
        }
        case SkinKind::Glitter: {
            const Cell c = Voronoi(u, v, period * 12, 0.9f, s.seed);
            const float bright = IdUnit(c.id, 0);
            const float gap = 1.0f - Smooth(0.0f, 0.08f, c.edge());
            // Cubing makes bright flakes rare: a value of 0.5 gives only 0.125 of the detail
            // colour.
            t.color = Mix(s.base, s.detail, bright * bright * bright);
            t.color = Mix(t.color, Scaled(s.base, 0.6f), gap);
            t.tilted = true;
            // Tilts reach 0.7 either way, a slope of about 35 degrees, and shrink to 0 in the
            // gaps, which therefore face straight out.
            t.tiltX = (IdUnit(c.id, 8) - 0.5f) * 1.4f * (1.0f - gap);
            t.tiltY = (IdUnit(c.id, 16) - 0.5f) * 1.4f * (1.0f - gap);
            break;
        }
        case SkinKind::Flare: {
            const float n = Fbm(u, v, period, 4, s.seed);
            // Wherever the noise has the same value the wave does too, so the rings follow its
            // contour lines, up to six cycles between 0 and 1.
            const float rings = std::sin((n * 6.0f) * kTwoPi) * 0.5f + 0.5f;
            t.color = Mix(s.base, s.accent, rings * 0.6f);
            t.height = rings * 0.3f + n * 0.7f;
            break;
        }
    }
    // The body is opaque whatever alpha the style's colours carry.
    t.color.a = 1.0f;
    return t;
}

std::vector<Color32> NormalMapPixels(int size, const std::vector<Texel>& texels, const SkinStyle& s) {
    // Slope per texel -> slope per tile, scaled so a feature of 1 / cells rises about 45 degrees
    // at relief 1.
    const float k = s.relief * static_cast<float>(size) / (4.0f * std::max(1.0f, s.cells));
    // Wraps at the edges, so the slope at x = 0 uses the last column and the relief shows no seam
    // when tiled.
    auto height = [&](int x, int y) {
        x = (x % size + size) % size;
        y = (y % size + size) % size;
        return texels[static_cast<size_t>(y * size + x)].height;
    };
    std::vector<Color32> px(texels.size());
    // Each row writes its own pixels and only reads the texels, so no row depends on another being
    // finished.
    pixels::ForRows(size, [&](int y) {
        for (int x = 0; x < size; ++x) {
            const Texel& t = texels[static_cast<size_t>(y * size + x)];
            float nx = 0.0f, ny = 0.0f;
            if (t.tilted) {
                // A given tilt is used as it stands; the style's relief does not scale it.
                nx = t.tiltX;
                ny = t.tiltY;
            } else {
                // Central difference over two texels, hence the half. The minus sign leans the
                // normal away from the rising side.
                nx = -(height(x + 1, y) - height(x - 1, y)) * 0.5f * k;
                ny = -(height(x, y + 1) - height(x, y - 1)) * 0.5f * k;
            }
            const float len = std::sqrt(nx * nx + ny * ny + 1.0f);
            // Packs each component from -1..1 into 0..1, so a flat spot becomes (0.5, 0.5, 1).
            const Color n{nx / len * 0.5f + 0.5f, ny / len * 0.5f + 0.5f, 1.0f / len * 0.5f + 0.5f, 1.0f};
            px[static_cast<size_t>(y * size + x)] = To32(n);
        }
    });
    return px;
}

std::vector<Texel> ShadeAll(const SkinStyle& style, int size) {
    std::vector<Texel> texels(static_cast<size_t>(size) * static_cast<size_t>(size));
    // Sampling is at texel centres, the added 0.5, which keeps the spacing even across the seam:
    // at size 256 the first sample is at 1/512 and the last at 511/512.
    const float inv = 1.0f / static_cast<float>(size);
    pixels::ForRows(size, [&](int y) {
        for (int x = 0; x < size; ++x)
            texels[static_cast<size_t>(y * size + x)] =
                Shade(style, (static_cast<float>(x) + 0.5f) * inv, (static_cast<float>(y) + 0.5f) * inv);
    });
    return texels;
}

}  // namespace

std::shared_ptr<Texture2D> MakeSkinTexture(const SkinStyle& style, int size) {
    // Checked only in builds without NDEBUG. A power of two shares no bit with the number below
    // it: 256 & 255 is 0, while 96 & 95 is 64.
    assert(size >= 16 && (size & (size - 1)) == 0 && "skins are power-of-two squares");
    // The picture and its relief come from the same texels, shaded once for whichever of the two
    // is read first: both pixel sets are made then and the texels (about 0.5 MB at 128 x 128)
    // freed; each fill takes its own set.
    struct Shaded {
        std::vector<Color32> colours, relief;  // empty once taken (a copy of a texture shades again)
    };
    // Both fill functions hold this, so whichever runs first leaves the other's pixels here, and
    // it lives as long as either of them.
    auto shaded = std::make_shared<Shaded>();
    // Style and size are captured by copy, because a fill may run after the caller's style is
    // gone.
    auto make = [shaded, style, size] {
        const std::vector<Texel> texels = ShadeAll(style, size);
        shaded->colours.resize(texels.size());
        for (size_t i = 0; i < texels.size(); ++i) shaded->colours[i] = To32(texels[i].color);
        shaded->relief = NormalMapPixels(size, texels, style);
    };
    auto texture = pixels::MakeDeferredTexture(
        size, size,
        [shaded, make] {
            // Empty means not made yet or already handed over; either way the skin is shaded
            // again. Moving the vector out is what empties it.
            if (shaded->colours.empty()) make();
            return std::move(shaded->colours);
        },
        "SlimeSkin", TextureWrapMode::Repeat);
    texture->normalMap = pixels::MakeDeferredTexture(
        size, size,
        [shaded, make] {
            if (shaded->relief.empty()) make();
            return std::move(shaded->relief);
        },
        "SlimeSkinRelief", TextureWrapMode::Repeat);
    // The relief's channels hold directions, not colours, so they must be read without
    // colour-space conversion.
    texture->normalMap->linear = true;
    return texture;
}

// The position in this table is the skin's index, which FirstPredefinedSkinOf repeats as plain
// numbers, so inserting or reordering rows means updating both. The seeds differ from row to row,
// which gives two skins of one kind different patterns.
SkinStyle PredefinedSkin(int index) {
    using K = SkinKind;
    // kind, base, accent, detail, cells, relief, seed
    static const SkinStyle kSkins[kPredefinedSkinCount] = {
        {K::Glossy, {1.0f, 0.5f, 0.72f, 1}, {1.0f, 0.7f, 0.85f, 1}, {1, 1, 1, 1}, 2, 0.25f, 201},
        {K::Glossy, {0.35f, 0.85f, 0.9f, 1}, {0.65f, 0.95f, 1.0f, 1}, {1, 1, 1, 1}, 2, 0.25f, 202},
        {K::Virus, {0.22f, 0.07f, 0.32f, 1}, {0.3f, 0.85f, 0.28f, 1}, {0.85f, 1.0f, 0.45f, 1}, 1, 1.3f, 203},
        {K::Virus, {0.04f, 0.18f, 0.24f, 1}, {0.9f, 0.22f, 0.3f, 1}, {1.0f, 0.75f, 0.5f, 1}, 1, 1.3f, 204},
        {K::Organic, {0.95f, 0.52f, 0.45f, 1}, {1.0f, 0.72f, 0.6f, 1}, {0.5f, 0.1f, 0.14f, 1}, 1, 1.0f, 205},
        {K::Organic, {0.42f, 0.72f, 0.28f, 1}, {0.7f, 0.9f, 0.42f, 1}, {0.12f, 0.3f, 0.08f, 1}, 1, 1.0f, 206},
        {K::AlienSkin, {0.3f, 0.58f, 0.32f, 1}, {0.72f, 0.8f, 0.28f, 1}, {0.06f, 0.16f, 0.1f, 1}, 1, 1.1f, 207},
        {K::AlienSkin, {0.38f, 0.32f, 0.75f, 1}, {0.3f, 0.78f, 0.82f, 1}, {0.08f, 0.05f, 0.18f, 1}, 1, 1.1f, 208},
        {K::Glossy, {1.0f, 0.22f, 0.42f, 1}, {1.0f, 0.48f, 0.62f, 1}, {1.0f, 0.85f, 0.9f, 1}, 1, 0.15f, 209},
        {K::Glossy, {1.0f, 0.72f, 0.18f, 1}, {1.0f, 0.88f, 0.5f, 1}, {1.0f, 1.0f, 0.9f, 1}, 1, 0.15f, 210},
        {K::Tissue, {0.92f, 0.45f, 0.52f, 1}, {1.0f, 0.68f, 0.7f, 1}, {1.0f, 0.92f, 0.92f, 1}, 1, 0.9f, 211},
        {K::Tissue, {0.62f, 0.1f, 0.16f, 1}, {0.92f, 0.36f, 0.38f, 1}, {1.0f, 0.75f, 0.7f, 1}, 1, 0.9f, 212},
        {K::Stone, {0.46f, 0.46f, 0.48f, 1}, {0.66f, 0.64f, 0.6f, 1}, {0.16f, 0.16f, 0.18f, 1}, 1, 0.06f, 213},
        {K::Stone, {0.66f, 0.5f, 0.36f, 1}, {0.84f, 0.7f, 0.52f, 1}, {0.3f, 0.2f, 0.16f, 1}, 1, 0.06f, 214},
        {K::Abstract, {0.1f, 0.55f, 0.95f, 1}, {1.0f, 0.3f, 0.48f, 1}, {1.0f, 0.85f, 0.2f, 1}, 1, 0.8f, 215},
        {K::Abstract, {0.5f, 0.2f, 0.9f, 1}, {0.2f, 0.88f, 0.7f, 1}, {1.0f, 0.5f, 0.2f, 1}, 1, 0.8f, 216},
        {K::Glossy, {0.72f, 0.58f, 1.0f, 1}, {0.86f, 0.78f, 1.0f, 1}, {1, 1, 1, 1}, 2, 0.25f, 217},
        {K::Glossy, {0.5f, 0.95f, 0.7f, 1}, {0.75f, 1.0f, 0.85f, 1}, {1, 1, 1, 1}, 2, 0.25f, 218},
        {K::Flare, {0.95f, 0.95f, 1.0f, 1}, {0.75f, 0.8f, 0.95f, 1}, {1, 1, 1, 1}, 1, 0.35f, 219},
        {K::Flare, {0.9f, 0.92f, 1.0f, 1}, {0.7f, 0.75f, 0.9f, 1}, {1, 1, 1, 1}, 1, 0.35f, 220},
        {K::Glitter, {0.75f, 0.75f, 0.8f, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}, 2, 1.0f, 221},
        {K::Glitter, {0.8f, 0.78f, 0.75f, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}, 2, 1.0f, 222},
        {K::Glossy, {1.0f, 0.62f, 0.45f, 1}, {1.0f, 0.82f, 0.62f, 1}, {1, 1, 1, 1}, 2, 0.25f, 223},
        {K::Glossy, {0.4f, 0.62f, 1.0f, 1}, {0.65f, 0.82f, 1.0f, 1}, {1, 1, 1, 1}, 2, 0.25f, 224},
    };
    // Wraps both ways: 24 gives 0 and -1 gives 23.
    const int i = (index % kPredefinedSkinCount + kPredefinedSkinCount) % kPredefinedSkinCount;
    return kSkins[i];
}

// Returns the lower index of a type's pair, except that Magical and Depth share one pair and take
// an entry each. Entries 22 and 23 are not the first skin of any type.
int FirstPredefinedSkinOf(SlimeType type) {
    switch (type) {
        case SlimeType::Classic: return 0;
        case SlimeType::Virus: return 2;
        case SlimeType::Organic: return 4;
        case SlimeType::AlienSkin: return 6;
        case SlimeType::Shiny: return 8;
        case SlimeType::Tissues: return 10;
        case SlimeType::Stony: return 12;
        case SlimeType::Abstract: return 14;
        case SlimeType::Magical: return 16;
        case SlimeType::Depth: return 17;
        case SlimeType::Flare: return 18;
        case SlimeType::Glitter: return 20;
    }
    // Reached only by a value outside the cases above, which then gets the first Classic skin.
    // Without a default label, compilers can warn when a new type has no case.
    return 0;
}

// Row order is the contract here too: callers pass the loader's entry number, so a row moved in
// the table changes the look of existing designed slimes.
SkinStyle DesignedSkin(int index) {
    using K = SkinKind;
    // Light and nearly neutral: the designed slime's own colour tints the whole picture.
    static const SkinStyle kSkins[kDesignedSkinCount] = {
        {K::Glossy, {0.96f, 0.96f, 0.98f, 1}, {0.86f, 0.86f, 0.9f, 1}, {1, 1, 1, 1}, 2, 0.25f, 301},  // Classic
        {K::Organic, {0.98f, 0.95f, 0.93f, 1}, {0.88f, 0.84f, 0.82f, 1}, {0.5f, 0.42f, 0.42f, 1}, 1, 1.0f, 302},
        {K::Virus, {0.62f, 0.6f, 0.66f, 1}, {0.9f, 0.9f, 0.92f, 1}, {1, 1, 1, 1}, 1, 1.3f, 303},   // Virus
        {K::Tissue, {0.95f, 0.9f, 0.9f, 1}, {1.0f, 0.98f, 0.98f, 1}, {1, 1, 1, 1}, 1, 0.9f, 304},  // Tissues
        {K::Stone, {0.72f, 0.72f, 0.72f, 1}, {0.9f, 0.9f, 0.88f, 1}, {0.35f, 0.35f, 0.36f, 1}, 1, 0.06f, 305},
        {K::AlienSkin, {0.9f, 0.92f, 0.88f, 1}, {1.0f, 1.0f, 0.95f, 1}, {0.4f, 0.42f, 0.4f, 1}, 1, 1.1f, 306},
        {K::Abstract, {1.0f, 1.0f, 1.0f, 1}, {0.78f, 0.78f, 0.82f, 1}, {0.9f, 0.88f, 0.84f, 1}, 1, 0.8f, 307},
        {K::Glossy, {1.0f, 1.0f, 1.0f, 1}, {0.9f, 0.9f, 0.94f, 1}, {1, 1, 1, 1}, 1, 0.15f, 308},  // Shiny
    };
    // The same two-way wrap over eight entries: 8 gives 0, -1 gives 7.
    const int i = (index % kDesignedSkinCount + kDesignedSkinCount) % kDesignedSkinCount;
    return kSkins[i];
}

}  // namespace squish
