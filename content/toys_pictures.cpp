#include "content/toys_pictures.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "content/pixels.h"

namespace squish {

namespace {

using pixels::Mix;
using pixels::Smooth;
using pixels::To32;

constexpr float kTau = 6.28318530718f;

// Fills a size x size picture from `shade(u, v)`, with u, v in -1..1 over the picture (y up).
template <class Shade>
std::vector<Color32> Paint(int width, int height, Shade&& shade) {
    std::vector<Color32> px(static_cast<size_t>(width) * static_cast<size_t>(height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(width) * 2.0f - 1.0f;
            const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(height) * 2.0f - 1.0f;
            px[static_cast<size_t>(y * width + x)] = To32(shade(u, v));
        }
    return px;
}

std::shared_ptr<Sprite> SpriteOf(int width, int height, const std::vector<Color32>& px, const char* name,
                                 float pixelsPerUnit) {
    auto tex = pixels::MakeTexture(width, height, px, name, TextureWrapMode::Clamp);
    auto sprite = Sprite::Create(tex, Rect{0, 0, static_cast<float>(width), static_cast<float>(height)}, {0.5f, 0.5f},
                                 pixelsPerUnit);
    sprite->name = name;
    return sprite;
}

// `top` laid over `bottom` (straight alpha).
Color Over(Color bottom, Color top) {
    const float a = top.a + bottom.a * (1.0f - top.a);
    if (a <= 0.0f) return {top.r, top.g, top.b, 0.0f};
    const auto ch = [&](float t, float b) { return (t * top.a + b * bottom.a * (1.0f - top.a)) / a; };
    return {ch(top.r, bottom.r), ch(top.g, bottom.g), ch(top.b, bottom.b), a};
}

Color WithAlpha(Color c, float a) { return {c.r, c.g, c.b, std::clamp(a, 0.0f, 1.0f)}; }

// A soft elliptical spot: 1 at `centre`, falling to 0 at radii (rx, ry).
float Spot(float u, float v, float cu, float cv, float rx, float ry) {
    const float du = (u - cu) / rx, dv = (v - cv) / ry;
    return 1.0f - Smooth(0.0f, 1.0f, std::sqrt(du * du + dv * dv));
}

// Thin-film colour of a soap film: a smooth rainbow of hue `h` (turns), pastel.
Color Film(float h) {
    const auto c = [h](float phase) { return 0.5f + 0.5f * std::cos(kTau * (h + phase)); };
    return Mix(Color{c(0.0f), c(0.33f), c(0.67f), 1.0f}, Color::White(), 0.25f);
}

}  // namespace

std::shared_ptr<Sprite> MakeWrapBubbleSprite(int d) {
    const float px = 2.0f / static_cast<float>(d);  // one pixel in u, v units
    const float radius = 0.86f;
    const auto px32 = Paint(d, d, [&](float u, float v) {
        const Color plastic{0.84f, 0.93f, 1.0f, 1.0f};
        // The shadow the dome throws on the sheet, down and to the right.
        const float su = u - 0.07f, sv = v + 0.08f;
        const float sr = std::sqrt(su * su + sv * sv);
        Color c{0.20f, 0.32f, 0.45f, 0.28f * (1.0f - Smooth(radius - 0.1f, radius + 0.12f, sr))};
        const float r = std::sqrt(u * u + v * v);
        const float inside = 1.0f - Smooth(radius - px, radius + px, r);
        if (inside > 0.0f) {
            const float q = std::min(r / radius, 1.0f);
            const float nz = std::sqrt(std::max(0.0f, 1.0f - q * q));  // the dome's height
            // Clear in the middle, denser towards the rim where the film is seen edge-on.
            Color dome = WithAlpha(Mix(plastic, Color{0.62f, 0.78f, 0.95f, 1.0f}, 1.0f - nz),
                                   0.18f + 0.42f * std::pow(1.0f - nz, 1.6f));
            // The rim where the dome meets the sheet.
            const float rim = Smooth(radius - 0.12f, radius - 0.04f, r) * (1.0f - Smooth(radius - 0.03f, radius, r));
            dome = Over(dome, Color{0.55f, 0.70f, 0.88f, 0.55f * rim});
            // Light from the upper left: a shaded lower right and a bright window highlight.
            const float shade = std::clamp(0.5f + 0.5f * (u - v) * 0.7f, 0.0f, 1.0f) * (1.0f - nz);
            dome = Over(dome, Color{0.35f, 0.50f, 0.70f, 0.22f * shade});
            const float window = Spot(u, v, -0.33f, 0.36f, 0.24f, 0.17f);
            dome = Over(dome, Color{1.0f, 1.0f, 1.0f, 0.92f * window});
            const float glint = Spot(u, v, 0.40f, -0.42f, 0.16f, 0.09f);
            dome = Over(dome, Color{1.0f, 1.0f, 1.0f, 0.45f * glint});
            dome.a *= inside;
            c = Over(c, dome);
        }
        if (c.a <= 0.002f) c = WithAlpha(plastic, 0.0f);
        return c;
    });
    return SpriteOf(d, d, px32, "WrapBubble", static_cast<float>(d));
}

std::shared_ptr<Sprite> MakePoppedWrapBubbleSprite(int d) {
    const float px = 2.0f / static_cast<float>(d);
    const auto px32 = Paint(d, d, [&](float u, float v) {
        const Color film{0.80f, 0.89f, 0.98f, 1.0f};
        const float r = std::sqrt(u * u + v * v);
        const float a = std::atan2(v, u);
        // A torn, uneven edge: the film has collapsed and shrunk a little.
        const float edge = 0.80f + 0.05f * std::sin(5.0f * a + 0.7f) + 0.03f * std::sin(11.0f * a + 2.1f);
        const float inside = 1.0f - Smooth(edge - px, edge + px, r);
        if (inside <= 0.0f) return WithAlpha(film, 0.0f);
        // Crinkles: creases running out from the middle, crossed by a few rings.
        const float crease = std::pow(std::fabs(std::sin(7.0f * a + 3.0f * r + 0.6f * std::sin(13.0f * a))), 14.0f);
        const float ring = std::pow(std::fabs(std::sin(9.0f * r + 1.5f * std::sin(4.0f * a))), 18.0f);
        Color c = WithAlpha(film, 0.20f);
        c = Over(c, Color{0.50f, 0.64f, 0.82f, 0.30f * crease + 0.18f * ring});
        c = Over(c, Color{1.0f, 1.0f, 1.0f, 0.35f * crease * Smooth(0.0f, 0.6f, u * -0.7f + v * 0.7f + 0.3f)});
        // The torn rim, a darker line.
        const float rim = Smooth(edge - 0.09f, edge - 0.02f, r);
        c = Over(c, Color{0.45f, 0.58f, 0.76f, 0.55f * rim});
        c.a *= inside;
        return c;
    });
    return SpriteOf(d, d, px32, "PoppedWrapBubble", static_cast<float>(d));
}

std::shared_ptr<Sprite> MakeWrapSheetSprite(int width, int height, float pixelsPerUnit) {
    const float aspect = static_cast<float>(width) / static_cast<float>(height);
    const auto px32 = Paint(width, height, [&](float u, float v) {
        // Rounded corners, in units of the picture's height.
        const float x = std::fabs(u) * aspect, y = std::fabs(v);
        const float corner = 0.10f, hx = aspect - corner, hy = 1.0f - corner;
        const float ox = std::max(x - hx, 0.0f), oy = std::max(y - hy, 0.0f);
        const float dist = std::sqrt(ox * ox + oy * oy) - corner;  // < 0 inside
        const float inside = 1.0f - Smooth(-0.006f, 0.006f, dist);
        Color c{0.78f, 0.88f, 0.99f, 0.62f};
        // Diagonal sheens where the plastic catches the light, and a brighter border fold.
        const float s = u * aspect * 0.6f + v;
        const float sheen = std::pow(0.5f + 0.5f * std::sin(s * 2.3f + 0.8f), 6.0f);
        c = Over(c, Color{1.0f, 1.0f, 1.0f, 0.28f * sheen});
        const float fold = Smooth(-0.06f, -0.01f, dist);
        c = Over(c, Color{0.95f, 0.98f, 1.0f, 0.55f * fold});
        c.a *= inside;
        return c;
    });
    return SpriteOf(width, height, px32, "WrapSheet", pixelsPerUnit);
}

std::shared_ptr<Sprite> MakeSoapBubbleSprite(int d) {
    const float px = 2.0f / static_cast<float>(d);
    const float radius = 0.96f;
    const auto px32 = Paint(d, d, [&](float u, float v) {
        const float r = std::sqrt(u * u + v * v);
        const float inside = 1.0f - Smooth(radius - px, radius + px, r);
        if (inside <= 0.0f) return Color{1.0f, 1.0f, 1.0f, 0.0f};
        const float q = r / radius;
        const float a = std::atan2(v, u);
        // Film thickness varies with height (the film drains down) and swirls a little.
        const float hue = 0.58f + 0.85f * q * q + 0.12f * std::sin(3.0f * a + 2.0f * q) - 0.18f * v;
        Color c = Film(hue);
        // Clear in the middle, coloured where the film is seen edge-on.
        c.a = 0.06f + 0.62f * std::pow(q, 3.5f);
        const float edge = Smooth(radius - 0.06f, radius - 0.01f, r);
        c = Over(c, Color{1.0f, 1.0f, 1.0f, 0.45f * edge});
        const float window = Spot(u, v, -0.38f, 0.42f, 0.22f, 0.15f);
        c = Over(c, Color{1.0f, 1.0f, 1.0f, 0.9f * window});
        const float glint = Spot(u, v, 0.48f, -0.50f, 0.12f, 0.07f);
        c = Over(c, Color{1.0f, 1.0f, 1.0f, 0.55f * glint});
        c.a *= inside;
        return c;
    });
    return SpriteOf(d, d, px32, "SoapBubble", static_cast<float>(d));
}

std::shared_ptr<Texture2D> MakeDropletTexture(int size) {
    const auto px32 = Paint(size, size, [](float u, float v) {
        const float r = std::sqrt(u * u + v * v);
        const float body = 1.0f - Smooth(0.55f, 1.0f, r);
        const float core = 1.0f - Smooth(0.0f, 0.45f, r);
        return Color{1.0f, 1.0f, 1.0f, std::clamp(0.55f * body + 0.45f * core, 0.0f, 1.0f)};
    });
    return pixels::MakeTexture(size, size, px32, "Droplet", TextureWrapMode::Clamp);
}

std::shared_ptr<Texture2D> MakeFoamTexture(int size) {
    const float px = 2.0f / static_cast<float>(size);
    const auto px32 = Paint(size, size, [px](float u, float v) {
        const float r = std::sqrt(u * u + v * v);
        const float inside = 1.0f - Smooth(0.9f - px, 0.9f + px, r);
        const float ring = Smooth(0.55f, 0.85f, r);
        const float glint = Spot(u, v, -0.3f, 0.35f, 0.22f, 0.18f);
        return Color{1.0f, 1.0f, 1.0f, inside * std::clamp(0.3f + 0.7f * ring + 0.8f * glint, 0.0f, 1.0f)};
    });
    return pixels::MakeTexture(size, size, px32, "Foam", TextureWrapMode::Clamp);
}

std::shared_ptr<Texture2D> MakeSoapTexture(int size) {
    const Color lavender{0.70f, 0.58f, 0.92f, 1.0f};
    const Color rose{0.95f, 0.60f, 0.78f, 1.0f};
    const Color cream{0.98f, 0.90f, 0.92f, 1.0f};
    // Whole periods across the picture, so it tiles.
    const auto px32 = Paint(size, size, [&](float u, float v) {
        const float x = (u + 1.0f) * 0.5f * kTau, y = (v + 1.0f) * 0.5f * kTau;
        const float swirl = std::sin(2.0f * x + 1.6f * std::sin(y + 0.8f * std::sin(3.0f * x)));
        const float vein = std::pow(std::fabs(std::sin(3.0f * y + 2.2f * std::sin(2.0f * x + std::sin(y)))), 10.0f);
        Color c = Mix(lavender, rose, 0.5f + 0.5f * swirl);
        return Mix(c, cream, 0.55f * vein);
    });
    return pixels::MakeTexture(size, size, px32, "Soap", TextureWrapMode::Repeat);
}

}  // namespace squish
