/*
 * Paints small pictures in code, one per ambient sound plus a lock icon, and returns them as
 * sprites. A painter function lays an opaque gradient over a blank canvas, then blends discs,
 * strokes, waves and glows on top, so the order of calls is the order of depth. Discs and strokes
 * share one routine that turns a distance into pixel coverage. The corners are cut last, and the
 * float pixels then become a texture. Nothing is cached here, so a call does the whole work again.
 */
#include "content/ambient_pictures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "content/pixels.h"

namespace squish {

namespace {

constexpr float kPi = 3.14159265f;

// A small painter over straight-alpha float pixels; y grows upward, like the screen.
class Canvas2D {
public:
    Canvas2D(int width, int height)
        : w_(width), h_(height), px_(static_cast<size_t>(width * height), Color{0.0f, 0.0f, 0.0f, 0.0f}) {}

    // Overwrites pixels instead of blending, so it has to come before the other shapes. The height
    // must be at least 2, because t divides by h_ - 1 to reach exactly 1 on the top row.
    void VerticalGradient(Color bottom, Color top) {
        for (int y = 0; y < h_; ++y) {
            const float t = static_cast<float>(y) / static_cast<float>(h_ - 1);
            for (int x = 0; x < w_; ++x) At(x, y) = Mix(bottom, top, t);
        }
    }
    // An anti-aliased disc.
    void Disc(float cx, float cy, float r, Color c) {
        Shape(cx - r, cy - r, cx + r, cy + r, c, [&](float x, float y) { return std::hypot(x - cx, y - cy) - r; });
    }
    // An anti-aliased stroke with round caps, `width` px wide.
    void Stroke(float x0, float y0, float x1, float y1, float width, Color c) {
        const float r = width * 0.5f;
        Shape(std::min(x0, x1) - r, std::min(y0, y1) - r, std::max(x0, x1) + r, std::max(y0, y1) + r, c,
              [&](float x, float y) {
                  const float dx = x1 - x0, dy = y1 - y0;
                  const float len2 = dx * dx + dy * dy;
                  // t is the position along the segment of the point nearest the pixel, and
                  // clamping it to 0..1 gives the round caps. A stroke of zero length takes t = 0
                  // and becomes a disc, which avoids a division by zero.
                  const float t = len2 > 0.0f ? std::clamp(((x - x0) * dx + (y - y0) * dy) / len2, 0.0f, 1.0f) : 0.0f;
                  return std::hypot(x - (x0 + t * dx), y - (y0 + t * dy)) - r;
              });
    }
    // Fills everything below y = base + amp * sin(2 pi (x / period) + phase).
    void WaveFill(float base, float amp, float period, float phase, Color c) {
        for (int x = 0; x < w_; ++x) {
            const float top = base + amp * std::sin(2.0f * kPi * static_cast<float>(x) / period + phase);
            // The crest is softened vertically: with top = 10.3, rows 0 to 9 are filled, row 10
            // gets about 0.3 of the colour and row 11 none.
            for (int y = 0; y < h_; ++y) Blend(x, y, c, std::clamp(top - static_cast<float>(y), 0.0f, 1.0f));
        }
    }
    // A soft glow: alpha falls off as a Gaussian of width `r`.
    void Glow(float cx, float cy, float r, Color c) {
        for (int y = 0; y < h_; ++y)
            for (int x = 0; x < w_; ++x) {
                const float d2 = (static_cast<float>(x) - cx) * (static_cast<float>(x) - cx) +
                                 (static_cast<float>(y) - cy) * (static_cast<float>(y) - cy);
                // At distance r the alpha has dropped to about 37% of c.a, at 2r to about 2%. The
                // falloff has no edge, so the loops visit the whole canvas rather than a box
                // around the centre.
                Blend(x, y, c, std::exp(-d2 / (r * r)));
            }
    }
    // Clears the corners outside a rounded rectangle of radius `r`.
    void RoundCorners(float r) {
        for (int y = 0; y < h_; ++y)
            for (int x = 0; x < w_; ++x) {
                const float qx = std::fabs(static_cast<float>(x) + 0.5f - static_cast<float>(w_) * 0.5f) -
                                 (static_cast<float>(w_) * 0.5f - r);
                const float qy = std::fabs(static_cast<float>(y) + 0.5f - static_cast<float>(h_) * 0.5f) -
                                 (static_cast<float>(h_) * 0.5f - r);
                // Signed distance to the rounded outline, negative inside. With r = 14 the corner
                // pixel has qx = qy = 13.5, so d is about 5.1 and its alpha becomes 0; a pixel
                // halfway along a side has d = -0.5 and keeps its alpha.
                const float d =
                    std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - r;
                // Scales alpha and leaves the colour alone. Anything blended afterwards would make
                // the corners visible again, so this step belongs at the end.
                At(x, y).a *= std::clamp(0.5f - d, 0.0f, 1.0f);
            }
    }
    std::shared_ptr<Sprite> ToSprite(const char* name) const {
        std::vector<Color32> out(px_.size());
        for (size_t i = 0; i < px_.size(); ++i) out[i] = pixels::To32(px_[i]);
        auto texture = pixels::MakeTexture(w_, h_, out, name, TextureWrapMode::Clamp);
        auto sprite = Sprite::Create(texture, Rect{0, 0, static_cast<float>(w_), static_cast<float>(h_)});
        sprite->name = name;
        return sprite;
    }

private:
    static Color Mix(Color a, Color b, float t) { return pixels::Mix(a, b, t); }
    // Rows are stored bottom first and the index is not checked; callers keep x and y inside the
    // canvas.
    Color& At(int x, int y) { return px_[static_cast<size_t>(y * w_ + x)]; }
    void Blend(int x, int y, Color c, float coverage) {
        const float a = std::clamp(coverage * c.a, 0.0f, 1.0f);
        if (a <= 0.0f) return;
        Color& d = At(x, y);
        // Source-over for straight alpha: the colours are weighted by alpha and divided by the
        // resulting alpha. Half-covered white on an empty pixel gives white at alpha 0.5, where
        // leaving out the division would give grey.
        const float outA = a + d.a * (1.0f - a);
        if (outA <= 0.0f) return;
        d = {(c.r * a + d.r * d.a * (1.0f - a)) / outA, (c.g * a + d.g * d.a * (1.0f - a)) / outA,
             (c.b * a + d.b * d.a * (1.0f - a)) / outA, outA};
    }
    // The distance function returns pixels from the outline, negative inside. Coverage is 1 from
    // half a pixel inside, 0.5 on the outline and 0 from half a pixel outside, so a disc of radius
    // 34 fades between 33.5 and 34.5.
    template <class Distance>
    void Shape(float x0, float y0, float x1, float y1, Color c, Distance distance) {
        // The box is widened by a pixel for the soft edge and then clipped, so shapes may hang
        // over the border; one wholly outside leaves the loops empty.
        const int ix0 = std::max(0, static_cast<int>(std::floor(x0)) - 1);
        const int iy0 = std::max(0, static_cast<int>(std::floor(y0)) - 1);
        const int ix1 = std::min(w_ - 1, static_cast<int>(std::ceil(x1)) + 1);
        const int iy1 = std::min(h_ - 1, static_cast<int>(std::ceil(y1)) + 1);
        for (int y = iy0; y <= iy1; ++y)
            for (int x = ix0; x <= ix1; ++x)
                Blend(x, y, c,
                      std::clamp(0.5f - distance(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f), 0.0f,
                                 1.0f));
    }

    int w_, h_;
    std::vector<Color> px_;
};

// A fixed scatter of points for drops, stars and sparks (the same picture every time).
float Scatter(int i, int salt) {
    // Unsigned arithmetic wraps by definition, so the result is the same on each platform. The
    // remainder is at most 10006, which keeps the value in 0..1 with 1 excluded. Callers pass a
    // different salt per property, otherwise x and y would be equal and the points would line up
    // on a diagonal.
    const std::uint32_t h = (static_cast<std::uint32_t>(i) * 2654435761u) ^ (static_cast<std::uint32_t>(salt) * 40503u);
    return static_cast<float>((h ^ (h >> 13)) * 1274126177u % 10007u) / 10007.0f;
}

void PaintRain(Canvas2D& c, float w, float h) {
    c.VerticalGradient({0.55f, 0.62f, 0.72f, 1}, {0.36f, 0.42f, 0.54f, 1});
    c.Disc(w * 0.3f, h * 0.86f, 34, {0.80f, 0.83f, 0.88f, 1});
    c.Disc(w * 0.45f, h * 0.9f, 40, {0.84f, 0.87f, 0.91f, 1});
    c.Disc(w * 0.62f, h * 0.85f, 32, {0.80f, 0.83f, 0.88f, 1});
    for (int i = 0; i < 46; ++i) {
        const float x = Scatter(i, 1) * w, y = Scatter(i, 2) * h * 0.7f + 6.0f;
        // The lower end is 4 px left and 12 px down, which slants the rain. It can fall to y = -6,
        // where the clipping cuts it.
        c.Stroke(x, y, x - 4.0f, y - 12.0f, 2.2f, {0.86f, 0.92f, 1.0f, 0.85f});
    }
}

void PaintOcean(Canvas2D& c, float w, float h) {
    c.VerticalGradient({0.98f, 0.86f, 0.72f, 1}, {0.62f, 0.80f, 0.94f, 1});
    c.Glow(w * 0.78f, h * 0.72f, 26, {1.0f, 0.96f, 0.80f, 0.9f});
    // The three fills run from back to front. They are opaque and each has a lower base, so what
    // stays visible of the earlier ones is a band above the next crest.
    c.WaveFill(h * 0.52f, 4, 90, 0.0f, {0.30f, 0.58f, 0.78f, 1});
    c.WaveFill(h * 0.38f, 6, 120, 1.5f, {0.20f, 0.47f, 0.70f, 1});
    c.WaveFill(h * 0.22f, 7, 150, 3.0f, {0.93f, 0.86f, 0.70f, 1});
    for (int i = 0; i < 5; ++i) {
        // Fixed pixels, not fractions of w: the strokes start at 20, 72, 124, 176 and 228, and do
        // not spread out if the picture is made wider.
        const float x = 20.0f + static_cast<float>(i) * 52.0f;
        c.Stroke(x, h * 0.40f, x + 22.0f, h * 0.43f, 2.5f, {1, 1, 1, 0.7f});
    }
}

void PaintStream(Canvas2D& c, float w, float h) {
    c.VerticalGradient({0.50f, 0.74f, 0.46f, 1}, {0.74f, 0.88f, 0.70f, 1});
    for (int i = 0; i <= 40; ++i) {
        const float t = static_cast<float>(i) / 40.0f;
        const float x = w * (0.15f + 0.7f * t), y = h * (0.1f + 0.8f * t) + 14.0f * std::sin(t * 9.0f);
        // Overlapping discs form the water, shrinking from radius 22 at the bottom to 10 at the
        // top so that it seems to recede.
        c.Disc(x, y, 22.0f - 12.0f * t, {0.42f, 0.70f, 0.88f, 1});
    }
    // A second pass over the same curve, because highlights drawn in the first loop would be
    // covered by the discs that follow. Both copies of the x and y formula must stay the same.
    for (int i = 0; i <= 40; ++i) {
        const float t = static_cast<float>(i) / 40.0f;
        const float x = w * (0.15f + 0.7f * t), y = h * (0.1f + 0.8f * t) + 14.0f * std::sin(t * 9.0f);
        if (i % 5 == 0) c.Stroke(x - 6.0f, y, x + 6.0f, y + 2.0f, 2.0f, {1, 1, 1, 0.75f});
    }
    c.Disc(w * 0.18f, h * 0.78f, 12, {0.36f, 0.58f, 0.34f, 1});
    c.Disc(w * 0.86f, h * 0.24f, 14, {0.36f, 0.58f, 0.34f, 1});
}

void PaintWind(Canvas2D& c, float w, float h) {
    c.VerticalGradient({0.86f, 0.92f, 0.96f, 1}, {0.66f, 0.80f, 0.92f, 1});
    const Color swirl{1, 1, 1, 0.9f};
    for (int line = 0; line < 3; ++line) {
        const float base = h * (0.3f + 0.2f * static_cast<float>(line));
        float px = 20.0f + 18.0f * static_cast<float>(line), py = base;
        for (int i = 1; i <= 30; ++i) {
            const float x = px + 6.0f, y = base + 8.0f * std::sin(static_cast<float>(i) * 0.35f + line);
            c.Stroke(px, py, x, y, 3.0f, swirl);
            px = x;
            py = y;
        }
        for (int i = 0; i < 14; ++i) {  // the curl at the end
            // At i = 0 the offset is zero, so the curl starts exactly where the line ended. The
            // angle then runs to 5.85 radians, just short of a full turn, while the radius shrinks
            // from 12 to 4.2.
            const float a = static_cast<float>(i) * 0.45f;
            const float r = 12.0f - static_cast<float>(i) * 0.6f;
            c.Disc(px + r * std::sin(a), py + 12.0f - r * std::cos(a), 1.6f, swirl);
        }
    }
    c.Disc(w * 0.8f, h * 0.25f, 6, {0.55f, 0.75f, 0.45f, 1});
    c.Disc(w * 0.84f, h * 0.3f, 5, {0.62f, 0.80f, 0.50f, 1});
}

void PaintFire(Canvas2D& c, float w, float h) {
    c.VerticalGradient({0.16f, 0.10f, 0.12f, 1}, {0.10f, 0.08f, 0.16f, 1});
    c.Glow(w * 0.5f, h * 0.35f, 60, {1.0f, 0.55f, 0.20f, 0.55f});
    const float cx = w * 0.5f;
    const Color layers[] = {{0.95f, 0.35f, 0.15f, 1}, {1.0f, 0.62f, 0.18f, 1}, {1.0f, 0.88f, 0.45f, 1}};
    for (int l = 0; l < 3; ++l) {
        // Scales of 1, 0.72 and 0.44 nest the paler flames inside the red one. All three start at
        // the same foot, and the larger ones must be painted first or they would hide the others.
        const float scale = 1.0f - 0.28f * static_cast<float>(l);
        for (int i = 0; i < 16; ++i) {
            const float t = static_cast<float>(i) / 15.0f;
            c.Disc(cx + 6.0f * std::sin(t * 6.0f) * scale, h * 0.22f + t * 70.0f * scale,
                   (1.0f - t) * 26.0f * scale + 1.5f, layers[l]);
        }
    }
    // The crossed logs come after the flames so that they lie over the foot of the fire.
    c.Stroke(cx - 40, h * 0.14f, cx + 40, h * 0.22f, 10, {0.45f, 0.28f, 0.18f, 1});
    c.Stroke(cx - 40, h * 0.22f, cx + 40, h * 0.14f, 10, {0.38f, 0.23f, 0.15f, 1});
    for (int i = 0; i < 10; ++i)
        c.Disc(cx + (Scatter(i, 7) - 0.5f) * 90.0f, h * (0.6f + 0.35f * Scatter(i, 8)), 1.6f, {1.0f, 0.8f, 0.4f, 0.9f});
}

void PaintInsects(Canvas2D& c, float w, float h) {
    c.VerticalGradient({0.14f, 0.20f, 0.30f, 1}, {0.06f, 0.08f, 0.18f, 1});
    for (int i = 0; i < 40; ++i)
        c.Disc(Scatter(i, 3) * w, h * (0.45f + 0.55f * Scatter(i, 4)), 0.6f + Scatter(i, 5), {1, 1, 0.9f, 0.85f});
    c.Disc(w * 0.78f, h * 0.74f, 16, {0.98f, 0.95f, 0.82f, 1});
    // Covers part of the disc before it to leave a crescent. Its colour is close to the gradient
    // at this height, so a change to the sky colours needs a matching change here.
    c.Disc(w * 0.78f + 7.0f, h * 0.74f + 5.0f, 14, {0.07f, 0.09f, 0.19f, 1});
    for (int i = 0; i < 60; ++i) {
        const float x = Scatter(i, 6) * w, tall = 18.0f + 30.0f * Scatter(i, 9);
        c.Stroke(x, 0, x + 6.0f * (Scatter(i, 10) - 0.5f), tall, 3.0f, {0.10f, 0.22f, 0.18f, 1});
    }
    for (int i = 0; i < 7; ++i)
        c.Glow(Scatter(i, 11) * w, h * (0.2f + 0.3f * Scatter(i, 12)), 3.5f, {0.85f, 1.0f, 0.45f, 0.9f});
}

void PaintBirds(Canvas2D& c, float w, float h) {
    c.VerticalGradient({1.0f, 0.78f, 0.62f, 1}, {0.72f, 0.78f, 0.94f, 1});
    c.Glow(w * 0.32f, h * 0.24f, 40, {1.0f, 0.92f, 0.65f, 0.9f});
    c.Disc(w * 0.32f, h * 0.24f, 18, {1.0f, 0.90f, 0.62f, 1});
    c.WaveFill(h * 0.14f, 6, 180, 0.5f, {0.55f, 0.48f, 0.58f, 1});
    const Color ink{0.30f, 0.26f, 0.36f, 1};
    // Position as fractions of the width and height, then the wing length in pixels. Both wings
    // meet at that position and rise outward by 0.4 of the length.
    const float birds[][3] = {{0.58f, 0.70f, 12}, {0.70f, 0.60f, 9}, {0.80f, 0.76f, 10}, {0.50f, 0.52f, 7}};
    for (const auto& b : birds) {
        const float x = w * b[0], y = h * b[1], s = b[2];
        c.Stroke(x - s, y + s * 0.4f, x, y, 2.4f, ink);
        c.Stroke(x, y, x + s, y + s * 0.4f, 2.4f, ink);
    }
}

void PaintSoftNoise(Canvas2D& c, float w, float h) {
    c.VerticalGradient({0.80f, 0.74f, 0.90f, 1}, {0.92f, 0.84f, 0.90f, 1});
    c.Glow(w * 0.3f, h * 0.6f, 40, {1, 1, 1, 0.5f});
    c.Glow(w * 0.65f, h * 0.4f, 50, {0.70f, 0.66f, 0.92f, 0.6f});
    for (int line = 0; line < 4; ++line) {
        const float base = h * (0.25f + 0.17f * static_cast<float>(line));
        float px = 16.0f, py = base;
        for (int i = 1; i <= 45; ++i) {
            const float x = 16.0f + static_cast<float>(i) * (w - 32.0f) / 45.0f;
            // The phase moves on by 1.7 radians per line, so the four waves do not run in
            // parallel.
            const float y = base + 5.0f * std::sin(static_cast<float>(i) * 0.4f + static_cast<float>(line) * 1.7f);
            c.Stroke(px, py, x, y, 2.0f, {1, 1, 1, 0.55f});
            px = x;
            py = y;
        }
    }
}

}  // namespace

// A value outside the listed sounds paints nothing and yields a fully transparent sprite. All
// pictures carry the same sprite name, so the name cannot tell them apart.
std::shared_ptr<Sprite> MakeAmbientPicture(AmbientSound sound) {
    Canvas2D c(kAmbientPictureWidth, kAmbientPictureHeight);
    const auto w = static_cast<float>(kAmbientPictureWidth), h = static_cast<float>(kAmbientPictureHeight);
    switch (sound) {
        case AmbientSound::Rain: PaintRain(c, w, h); break;
        case AmbientSound::OceanWaves: PaintOcean(c, w, h); break;
        case AmbientSound::Stream: PaintStream(c, w, h); break;
        case AmbientSound::Wind: PaintWind(c, w, h); break;
        case AmbientSound::Fire: PaintFire(c, w, h); break;
        case AmbientSound::NightInsects: PaintInsects(c, w, h); break;
        case AmbientSound::DawnBirds: PaintBirds(c, w, h); break;
        case AmbientSound::SoftNoise: PaintSoftNoise(c, w, h); break;
    }
    c.RoundCorners(14.0f);
    return c.ToSprite("AmbientPicture");
}

std::shared_ptr<Sprite> MakeLockSprite(int size) {
    Canvas2D c(size, size);
    const auto s = static_cast<float>(size);
    const Color white{1, 1, 1, 1};
    // The shackle: a thick arc over the body.
    for (int i = 0; i <= 24; ++i) {
        const float a = kPi * static_cast<float>(i) / 24.0f;
        // The discs run from the right end over the top to the left. At size 64 they are about 1.7
        // px apart with a radius of 3.8, close enough to merge into one arc.
        c.Disc(s * 0.5f + s * 0.2f * std::cos(a), s * 0.56f + s * 0.2f * std::sin(a), s * 0.06f, white);
    }
    // The legs are as wide as the arc's discs and begin at 0.45 of the size, below the body's top
    // at 0.5, so no gap shows between them.
    c.Stroke(s * 0.3f, s * 0.45f, s * 0.3f, s * 0.56f, s * 0.12f, white);
    c.Stroke(s * 0.7f, s * 0.45f, s * 0.7f, s * 0.56f, s * 0.12f, white);
    // Strokes 2 px wide at 1 px steps overlap, which fills the body without seams.
    for (float y = s * 0.12f; y <= s * 0.5f; y += 1.0f) c.Stroke(s * 0.22f, y, s * 0.78f, y, 2.0f, white);
    return c.ToSprite("Lock");
}

}  // namespace squish
