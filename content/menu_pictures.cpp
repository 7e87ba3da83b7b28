/*
 * Paints the menus' pictures on the CPU, pixel by pixel, and hands them out as sprites. Each Make
 * function fills a Painting from back to front: a background or body first, then details blended
 * over it, then a corner cut where the picture needs one, and finally ToSprite, which converts the
 * float colours to bytes and wraps them in a texture. The shapes are distance formulas turned into
 * a coverage of 0 to 1, which gives most of them smooth edges. Nothing is cached here, so each
 * call paints anew, and scattered details come from a fixed hash, so the same arguments give the
 * same picture.
 */
#include "content/menu_pictures.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "content/pixels.h"

namespace squish {

namespace {

using pixels::Mix;
using pixels::Smooth;

constexpr float kPi = 3.14159265f;

// A picture being painted: float colours, row by row from the bottom, straight alpha.
struct Painting {
    int width;
    int height;
    std::vector<Color> px;

    Painting(int w, int h, Color fill = {0, 0, 0, 0})
        : width(w), height(h), px(static_cast<size_t>(w) * static_cast<size_t>(h), fill) {}

    // Unchecked: x and y must lie inside the picture. Row 0 is the bottom one, so a larger y is
    // higher up.
    Color& At(int x, int y) { return px[static_cast<size_t>(y * width + x)]; }

    // "Over" compositing of `c` with coverage `cover` (0..1).
    void Blend(int x, int y, Color c, float cover) {
        // Colours are stored unmultiplied by alpha, hence the division by outA below. Opaque pink
        // at cover 0.5 over an empty pixel gives alpha 0.5 and still full pink, so soft edges
        // don't pick up the black of the transparent fill.
        const float a = std::clamp(c.a * cover, 0.0f, 1.0f);
        if (a <= 0.0f) return;
        Color& d = At(x, y);
        const float outA = a + d.a * (1.0f - a);
        if (outA <= 0.0f) return;
        d.r = (c.r * a + d.r * d.a * (1.0f - a)) / outA;
        d.g = (c.g * a + d.g * d.a * (1.0f - a)) / outA;
        d.b = (c.b * a + d.b * d.a * (1.0f - a)) / outA;
        d.a = outA;
    }

    // Calls `paint(x, y, px centre x, px centre y)` for every pixel.
    template <class F>
    void Each(F&& paint) {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) paint(x, y, static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
    }

    // Cuts the picture to a rounded rectangle of corner `radius`.
    void RoundCorners(float radius) {
        // d is the signed distance to the rounded outline, negative inside. With 320 x 200 and
        // radius 22, the corner pixel has qx = qy = 21.5, so d is about 8.4 and its alpha drops to
        // 0; halfway up the left edge d is -0.5 and alpha is kept. Only existing alpha is scaled,
        // so this must follow the painting: anything blended later would fill the corners again.
        Each([&](int x, int y, float fx, float fy) {
            const float qx = std::fabs(fx - width * 0.5f) - (width * 0.5f - radius);
            const float qy = std::fabs(fy - height * 0.5f) - (height * 0.5f - radius);
            const float d =
                std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - radius;
            At(x, y).a *= std::clamp(0.5f - d, 0.0f, 1.0f);
        });
    }

    // `pivot` is a fraction of the picture's size, with {0.5, 0} the middle of its bottom edge.
    [[nodiscard]] std::shared_ptr<Sprite> ToSprite(const char* name, Vector2 pivot = {0.5f, 0.5f}) const {
        std::vector<Color32> bytes(px.size());
        std::transform(px.begin(), px.end(), bytes.begin(), pixels::To32);
        auto texture = pixels::MakeTexture(width, height, bytes, name, TextureWrapMode::Clamp);
        auto sprite = Sprite::Create(texture, Rect{0, 0, static_cast<float>(width), static_cast<float>(height)}, pivot);
        sprite->name = name;
        return sprite;
    }
};

// A shaded, glossy ball of radius `r` at (cx, cy): lit from the upper left, darker at its rim,
// with a soft highlight.
void PaintBlob(Painting& p, float cx, float cy, float r, Color color, float squash = 1.0f) {
    // dx and dy are measured in radii, so d is 1 on the outline. `squash` scales only the vertical
    // radius: 0.5 gives a flat blob half as high as it is wide, 1.9 a tall one.
    p.Each([&](int x, int y, float fx, float fy) {
        const float dx = (fx - cx) / r;
        const float dy = (fy - cy) / (r * squash);
        const float d = std::sqrt(dx * dx + dy * dy);
        // (1 - d) * r is roughly the depth inside the outline in pixels, so the edge fades in over
        // about 1.4 px whatever the radius.
        const float cover = std::clamp((1.0f - d) * r * 0.7f, 0.0f, 1.0f);
        if (cover <= 0.0f) return;
        // y grows upward, so light rises towards negative dx and positive dy, the upper left. It
        // can pass 1, which is why the channels are capped below.
        const float light = std::clamp(0.75f + 0.35f * (-dx * 0.5f + dy * 0.7f), 0.0f, 1.15f);
        Color c = Mix(Mix(color, {0.25f, 0.1f, 0.3f, 1}, 0.35f * Smooth(0.55f, 1.0f, d)), color, 0.0f);
        c = {std::min(c.r * light, 1.0f), std::min(c.g * light, 1.0f), std::min(c.b * light, 1.0f), color.a};
        // The highlight's centre is at (-0.38, 0.42) radii; weighting hy more than hx makes it
        // wider than it is high.
        const float hx = dx + 0.38f, hy = dy - 0.42f;
        const float gloss = 1.0f - Smooth(0.05f, 0.32f, std::sqrt(hx * hx * 0.8f + hy * hy * 2.2f));
        c = Mix(c, {1, 1, 1, color.a}, 0.85f * gloss);
        p.Blend(x, y, c, cover);
    });
}

void PaintDisc(Painting& p, float cx, float cy, float r, Color color) {
    p.Each([&](int x, int y, float fx, float fy) {
        // Coverage is 0.5 exactly at radius r and runs from 1 to 0 across one pixel there. The
        // ring below uses the same edge on both sides of its stroke.
        p.Blend(x, y, color, std::clamp(r - std::hypot(fx - cx, fy - cy) + 0.5f, 0.0f, 1.0f));
    });
}

void PaintRing(Painting& p, float cx, float cy, float r, float thickness, Color color) {
    p.Each([&](int x, int y, float fx, float fy) {
        const float d = std::fabs(std::hypot(fx - cx, fy - cy) - r);
        p.Blend(x, y, color, std::clamp(thickness * 0.5f - d + 0.5f, 0.0f, 1.0f));
    });
}

void PaintGradient(Painting& p, Color bottom, Color top) {
    // Overwrites pixels instead of blending, so a gradient has to be the first layer.
    p.Each([&](int x, int y, float, float fy) { p.At(x, y) = Mix(bottom, top, fy / static_cast<float>(p.height)); });
}

// A four-pointed sparkle of arm length `r`.
void PaintSparkle(Painting& p, float cx, float cy, float r, Color color) {
    p.Each([&](int x, int y, float fx, float fy) {
        const float dx = std::fabs(fx - cx) / r, dy = std::fabs(fy - cy) / r;
        if (dx > 1.0f || dy > 1.0f) return;
        // The larger of two thin diamonds, one per axis: each arm reaches 1 along its axis but
        // only 1/6 across it. The factor 3 below keeps an arm solid for two thirds of its length
        // and fades the rest to the tip.
        const float star = std::max(1.0f - dx - dy * 6.0f, 1.0f - dy - dx * 6.0f);
        p.Blend(x, y, color, std::clamp(star * 3.0f, 0.0f, 1.0f));
    });
}

// A cheap deterministic hash for scattered details, 0..1.
float Hash(int n) {
    // Unsigned arithmetic wraps by definition, so the result depends on n alone. Both 0 and 1 can
    // come out.
    unsigned v = static_cast<unsigned>(n) * 2654435761u;
    v ^= v >> 13;
    v *= 1274126177u;
    v ^= v >> 16;
    return static_cast<float>(v & 0xFFFFu) / 65535.0f;
}

}  // namespace

// `eyesOpen` changes nothing but the eyes and the sprite's name, so the two versions can be
// swapped for a blink without the body shifting. The pivot is at the bottom middle, so scaling the
// sprite keeps that point in place.
std::shared_ptr<Sprite> MakeMascotSprite(int width, bool eyesOpen) {
    const int height = static_cast<int>(static_cast<float>(width) * 0.8f);
    Painting p(width, height);
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    const float cx = w * 0.5f, base = h * 0.06f;
    const Color body{1.0f, 0.50f, 0.72f, 1.0f};
    // A dome that spreads at its foot: an ellipse whose half-width grows towards the bottom.
    p.Each([&](int x, int y, float fx, float fy) {
        const float t = (fy - base) / (h * 0.86f);  // 0 at the foot, 1 at the top
        if (t < -0.05f) return;
        // The half-width is 0.46 w at the foot and 0.36 w at the top. The cube keeps the spread
        // low down: at half height it is already only 0.3725 w.
        const float half = w * (0.36f + 0.10f * std::pow(std::clamp(1.0f - t, 0.0f, 1.0f), 3.0f));
        const float dx = (fx - cx) / half;
        // Heights below the foot line count as 0, so the ellipse has no lower half; `foot` then
        // ends the body with a flat edge that fades out within about 1.4 px.
        const float dy = std::max(t, 0.0f);
        const float d = std::sqrt(dx * dx + dy * dy);
        const float foot = std::clamp((fy - base) * 0.7f + 1.0f, 0.0f, 1.0f);
        const float cover = std::clamp((1.0f - d) * half * 0.6f, 0.0f, 1.0f) * foot;
        if (cover <= 0.0f) return;
        const float shade = 0.78f + 0.30f * (dy * 0.8f - dx * 0.25f);
        Color c{std::min(body.r * shade + 0.05f, 1.0f), std::min(body.g * shade, 1.0f), std::min(body.b * shade, 1.0f),
                1};
        // The rim darkening is weighted by 1 - dy, so it is strongest near the foot and fades
        // towards the top.
        c = Mix(c, {0.62f, 0.22f, 0.52f, 1}, 0.45f * Smooth(0.7f, 1.0f, d) * (1.0f - dy));
        const float hx = dx + 0.42f, hy = dy - 0.72f;
        c = Mix(c, Color::White(), 0.9f * (1.0f - Smooth(0.08f, 0.30f, std::sqrt(hx * hx * 1.4f + hy * hy * 3.0f))));
        const float sx = dx - 0.5f, sy = dy - 0.62f;
        c = Mix(c, Color::White(), 0.7f * (1.0f - Smooth(0.02f, 0.07f, std::sqrt(sx * sx + sy * sy))));
        p.Blend(x, y, c, cover);
    });
    const Color ink{0.22f, 0.10f, 0.22f, 1.0f};
    const float eyeY = h * 0.42f, eyeDx = w * 0.12f, eyeR = w * 0.045f;
    for (float side : {-1.0f, 1.0f}) {
        const float ex = cx + side * eyeDx;
        if (eyesOpen) {
            p.Each([&](int x, int y, float fx, float fy) {
                const float dx = (fx - ex) / eyeR, dy = (fy - eyeY) / (eyeR * 1.25f);
                p.Blend(x, y, ink, std::clamp((1.0f - std::sqrt(dx * dx + dy * dy)) * eyeR, 0.0f, 1.0f));
            });
            // The glint is offset to the left in both eyes, not mirrored, to agree with the light
            // on the body.
            PaintDisc(p, ex - eyeR * 0.35f, eyeY + eyeR * 0.45f, eyeR * 0.38f, Color::White());
        } else {
            // A shut eye: a thin smile-shaped arc.
            p.Each([&](int x, int y, float fx, float fy) {
                const float dx = (fx - ex) / eyeR;
                if (std::fabs(dx) > 1.1f) return;
                // The parabola is lowest at dx = 0 and rises to both ends. Coverage uses the
                // vertical distance to it, which is close enough for so flat a curve.
                const float arcY = eyeY - eyeR * 0.2f - eyeR * 0.35f * (1.0f - dx * dx);
                p.Blend(x, y, ink, std::clamp(w * 0.008f - std::fabs(fy - arcY) + 0.5f, 0.0f, 1.0f));
            });
        }
        // At alpha 0.45 the cheeks tint the body instead of covering it, so they must come after
        // it.
        PaintDisc(p, cx + side * w * 0.2f, eyeY - h * 0.09f, w * 0.04f, {1.0f, 0.35f, 0.55f, 0.45f});
    }
    // The smile.
    p.Each([&](int x, int y, float fx, float fy) {
        const float dx = (fx - cx) / (w * 0.055f);
        if (std::fabs(dx) > 1.0f) return;
        // With width 200 the height is 160 and eyeY is 67.2: the mouth's corners lie at 51.2 and
        // its middle at 43.2.
        const float arcY = eyeY - h * 0.10f - h * 0.05f * (1.0f - dx * dx);
        p.Blend(x, y, ink, std::clamp(w * 0.009f - std::fabs(fy - arcY) + 0.5f, 0.0f, 1.0f));
    });
    return p.ToSprite(eyesOpen ? "MascotEyesOpen" : "MascotEyesShut", {0.5f, 0.0f});
}

std::vector<std::shared_ptr<Sprite>> MakeLoadingFrames(int size, int frames) {
    std::vector<std::shared_ptr<Sprite>> out;
    const float s = static_cast<float>(size);
    for (int f = 0; f < frames; ++f) {
        Painting p(size, size);
        for (int d = 0; d < frames; ++d) {
            // Dots trail behind the bright one, fading.
            const int behind = (f - d + frames) % frames;
            // Dot 0 is at the top and higher numbers go clockwise, so playing the frames in order
            // turns the bright dot clockwise, and the last frame leads back into the first.
            const float angle = kPi * 0.5f - 2.0f * kPi * static_cast<float>(d) / static_cast<float>(frames);
            const float fade = 1.0f - static_cast<float>(behind) / static_cast<float>(frames);
            PaintDisc(p, s * 0.5f + std::cos(angle) * s * 0.36f, s * 0.5f + std::sin(angle) * s * 0.36f,
                      s * (0.05f + 0.05f * fade), {1, 1, 1, 0.25f + 0.75f * fade * fade});
        }
        out.push_back(p.ToSprite(("Loading" + std::to_string(f)).c_str()));
    }
    return out;
}

std::shared_ptr<Sprite> MakeSoundButtonSprite(int size, bool on) {
    Painting p(size, size);
    const float s = static_cast<float>(size), c = s * 0.5f;
    PaintBlob(p, c, c, s * 0.47f, on ? Color{0.45f, 0.80f, 0.70f, 1} : Color{0.72f, 0.70f, 0.78f, 1});
    const Color ink = Color::White();
    // The speaker: a box and a cone.
    p.Each([&](int x, int y, float fx, float fy) {
        // u and v are offsets from the centre as fractions of the size, so the icon scales with
        // the button.
        const float u = (fx - c) / s, v = (fy - c) / s;
        const bool box = u > -0.24f && u < -0.12f && std::fabs(v) < 0.08f;
        // The cone's half-height grows from 0.08 where it meets the box to about 0.26 at its open
        // end.
        const bool cone = u >= -0.12f && u < 0.02f && std::fabs(v) < 0.08f + (u + 0.12f) * 1.3f;
        if (box || cone) p.Blend(x, y, ink, 1.0f);
    });
    if (on) {
        for (float r : {0.12f, 0.22f})
            p.Each([&](int x, int y, float fx, float fy) {
                const float u = (fx - c) / s - 0.0f, v = (fy - c) / s;
                // Keeps only a wedge of 0.8 radians (about 46 degrees) either side of the
                // horizontal, starting just right of the cone, so each ring becomes a sound-wave
                // arc.
                if (u < 0.04f || std::fabs(std::atan2(v, u)) > 0.8f) return;
                const float d = std::fabs(std::hypot(u, v) - r) * s;
                p.Blend(x, y, ink, std::clamp(s * 0.022f - d + 0.5f, 0.0f, 1.0f));
            });
    } else {
        p.Each([&](int x, int y, float fx, float fy) {
            const float u = (fx - c) / s - 0.16f, v = (fy - c) / s;
            if (std::fabs(u) > 0.09f || std::fabs(v) > 0.09f) return;
            // |u - v| * 0.7071 is the perpendicular distance to one diagonal and |u + v| * 0.7071
            // to the other; the nearer one draws the cross, inside the small square tested above.
            const float d = std::min(std::fabs(u - v), std::fabs(u + v)) * s * 0.7071f;
            p.Blend(x, y, ink, std::clamp(s * 0.022f - d + 0.5f, 0.0f, 1.0f));
        });
    }
    return p.ToSprite(on ? "SoundOn" : "SoundOff");
}

std::shared_ptr<Sprite> MakePlayButtonSprite(int width, int height, bool bright) {
    Painting p(width, height);
    const float h = static_cast<float>(height);
    const Color top{1.0f, 0.62f, 0.36f, 1}, bottom{0.98f, 0.38f, 0.46f, 1};
    p.Each([&](int x, int y, float, float fy) {
        Color c = Mix(bottom, top, fy / h);
        // The white sheen starts at 62% of the height and is full at 95%. The bright version adds
        // 0.08 everywhere, so its top reaches 0.63 white against 0.35.
        c = Mix(c, Color::White(), (bright ? 0.55f : 0.35f) * Smooth(0.62f, 0.95f, fy / h) + (bright ? 0.08f : 0.0f));
        p.At(x, y) = c;
    });
    // A radius of half the height makes the ends semicircles, which needs a width no smaller than
    // the height.
    p.RoundCorners(h * 0.5f);
    return p.ToSprite(bright ? "PlayButtonBright" : "PlayButton");
}

// Numbers outside 1 to 9 fall to the default picture, but the sprite's name still carries the
// number given.
std::shared_ptr<Sprite> MakeGamePicture(int game) {
    constexpr int kW = 320, kH = 200;
    Painting p(kW, kH);
    const float w = kW, h = kH;
    switch (game) {
        case 1: {  // ripples on a pond, a drop falling in
            PaintGradient(p, {0.10f, 0.35f, 0.62f, 1}, {0.35f, 0.72f, 0.90f, 1});
            p.Each([&](int x, int y, float fx, float fy) {
                // Stretching the vertical distance by 1.8 flattens the circles into ellipses, like
                // rings seen at a slant. The cosine repeats about every 39 px, and cubing the wave
                // narrows the white crests.
                const float d = std::hypot(fx - w * 0.5f, (fy - h * 0.42f) * 1.8f);
                const float wave = 0.5f + 0.5f * std::cos(d * 0.16f);
                p.Blend(x, y, {1, 1, 1, 1}, 0.35f * wave * wave * wave * (1.0f - Smooth(40.0f, 150.0f, d)));
            });
            PaintBlob(p, w * 0.5f, h * 0.80f, 12.0f, {0.75f, 0.92f, 1.0f, 1}, 1.3f);
            break;
        }
        case 2: {  // a squeezed stress ball
            PaintGradient(p, {0.98f, 0.86f, 0.62f, 1}, {1.0f, 0.95f, 0.82f, 1});
            PaintBlob(p, w * 0.5f, h * 0.46f, 78.0f, {1.0f, 0.55f, 0.22f, 1}, 0.8f);
            // Painted after the ball and reaching up to y = 80, while the ball's foot is near 30,
            // so it also darkens the ball's underside slightly.
            PaintDisc(p, w * 0.5f, h * 0.1f, 60.0f, {0.5f, 0.3f, 0.1f, 0.12f});
            break;
        }
        case 3: {  // a field of jelly slimes
            PaintGradient(p, {0.55f, 0.85f, 0.55f, 1}, {0.80f, 0.95f, 0.82f, 1});
            const Color colours[] = {{1.0f, 0.45f, 0.60f, 1},
                                     {0.45f, 0.65f, 1.0f, 1},
                                     {1.0f, 0.80f, 0.30f, 1},
                                     {0.65f, 0.45f, 0.95f, 1},
                                     {0.35f, 0.85f, 0.75f, 1}};
            // Each blob draws three separate hash inputs, for x, y and radius. Later blobs cover
            // earlier ones, and the last two reuse the first two colours.
            for (int i = 0; i < 7; ++i)
                PaintBlob(p, 30.0f + Hash(i * 3) * 260.0f, 30.0f + Hash(i * 3 + 1) * 110.0f,
                          24.0f + Hash(i * 3 + 2) * 20.0f, colours[i % 5], 0.75f);
            break;
        }
        case 4: {  // a glitter goo under a night sky
            PaintGradient(p, {0.16f, 0.10f, 0.30f, 1}, {0.32f, 0.20f, 0.48f, 1});
            PaintBlob(p, w * 0.5f, h * 0.40f, 82.0f, {0.72f, 0.40f, 0.95f, 1}, 0.72f);
            // The scatter area, x 70 to 250 and y 20 to 140, is roughly the goo's bounding box, so
            // some sparkles land on the sky beside it.
            for (int i = 0; i < 26; ++i)
                PaintSparkle(p, 70.0f + Hash(i * 7) * 180.0f, 20.0f + Hash(i * 7 + 1) * 120.0f,
                             3.0f + Hash(i * 7 + 2) * 9.0f, {1.0f, 0.95f, 0.75f, 1});
            break;
        }
        case 5: {  // a slime that changes colour as it is squeezed
            PaintGradient(p, {0.98f, 0.92f, 0.80f, 1}, {1.0f, 0.98f, 0.92f, 1});
            p.Each([&](int x, int y, float fx, float fy) {
                const float dx = (fx - w * 0.5f) / 110.0f, dy = (fy - h * 0.4f) / 70.0f;
                const float d = std::sqrt(dx * dx + dy * dy);
                if (d > 1.0f) return;
                // t runs across the whole picture, while the slime spans only x 50 to 270, so its
                // ends stop at t of about 0.16 and 0.84, short of the pure end colours. Both mixes
                // meet at pink when t is 0.5.
                const float t = fx / w;
                Color c = t < 0.5f ? Mix({0.30f, 0.75f, 1.0f, 1}, {0.95f, 0.45f, 0.85f, 1}, t * 2.0f)
                                   : Mix({0.95f, 0.45f, 0.85f, 1}, {1.0f, 0.75f, 0.25f, 1}, t * 2.0f - 1.0f);
                const float hx = dx + 0.4f, hy = dy - 0.45f;
                c = Mix(c, Color::White(), 0.8f * (1.0f - Smooth(0.05f, 0.3f, std::sqrt(hx * hx + hy * hy * 2.5f))));
                p.Blend(x, y, c, std::clamp((1.0f - d) * 60.0f, 0.0f, 1.0f));
            });
            break;
        }
        case 6: {  // seven rainbow pads of a marimba, one struck
            PaintGradient(p, {0.30f, 0.24f, 0.42f, 1}, {0.50f, 0.42f, 0.66f, 1});
            const Color rainbow[] = {{1.0f, 0.38f, 0.42f, 1},  {1.0f, 0.62f, 0.30f, 1},  {1.0f, 0.86f, 0.32f, 1},
                                     {0.45f, 0.85f, 0.45f, 1}, {0.35f, 0.75f, 0.95f, 1}, {0.45f, 0.50f, 0.95f, 1},
                                     {0.75f, 0.45f, 0.92f, 1}};
            for (int i = 0; i < 7; ++i) {
                // Pads are 42 px apart and 38 px wide, leaving 4 px between them; the centres run
                // from 34 to 286.
                const float x = 34.0f + static_cast<float>(i) * 42.0f;
                const float lift = i == 3 ? 10.0f : 0.0f;  // the struck pad bounces up
                PaintBlob(p, x, h * 0.42f + lift, 19.0f, rainbow[i], 1.9f);
                if (i == 3) PaintRing(p, x, h * 0.42f + lift, 30.0f, 2.0f, {1, 1, 1, 0.5f});
            }
            break;
        }
        case 7: {  // blobs peeking out of holes in a lawn
            PaintGradient(p, {0.38f, 0.70f, 0.36f, 1}, {0.58f, 0.85f, 0.50f, 1});
            for (int row = 0; row < 3; ++row)
                for (int col = 0; col < 3; ++col) {
                    const float x = 70.0f + static_cast<float>(col) * 90.0f,
                                y = 38.0f + static_cast<float>(row) * 58.0f;
                    PaintDisc(p, x, y, 26.0f, {0.20f, 0.14f, 0.10f, 0.85f});
                    // The hash decides which holes are occupied, so the choice is the same on each
                    // call. The blob sits 12 px above the hole's centre, leaving the dark lower
                    // rim visible.
                    if (Hash(row * 3 + col + 11) < 0.45f)
                        PaintBlob(p, x, y + 12.0f, 20.0f, {0.95f, 0.45f, 0.70f, 1}, 1.1f);
                }
            break;
        }
        case 8: {  // a bubble-gum slime blown up, about to pop
            PaintGradient(p, {0.98f, 0.84f, 0.90f, 1}, {1.0f, 0.95f, 0.97f, 1});
            PaintBlob(p, w * 0.5f, h * 0.46f, 76.0f, {1.0f, 0.48f, 0.70f, 1}, 1.0f);
            for (int i = 0; i < 10; ++i) {
                // 0.63 is close to a tenth of a full turn, so ten sparkles go once round an
                // ellipse whose outline clears the ball's 76 px radius.
                const float a = static_cast<float>(i) * 0.63f;
                PaintSparkle(p, w * 0.5f + std::cos(a) * 112.0f, h * 0.46f + std::sin(a) * 84.0f,
                             4.0f + Hash(i + 60) * 5.0f, {1.0f, 0.90f, 0.55f, 1});
            }
            break;
        }
        case 9: {  // a tower of three jelly slimes on a plate
            PaintGradient(p, {0.95f, 0.62f, 0.55f, 1}, {1.0f, 0.86f, 0.70f, 1});
            PaintBlob(p, w * 0.5f, 22.0f, 96.0f, {0.96f, 0.96f, 1.0f, 1}, 0.22f);
            const Color colours[] = {{0.45f, 0.55f, 1.0f, 1}, {0.35f, 0.85f, 0.65f, 1}, {1.0f, 0.45f, 0.65f, 1}};
            float y = 50.0f, r = 50.0f;
            for (const Color& c : colours) {
                PaintBlob(p, w * 0.5f + (Hash(static_cast<int>(y)) - 0.5f) * 16.0f, y, r, c, 0.55f);
                // y and r go 50 and 50, then 95 and 40, then 131 and 32. Steps of 0.9 r are
                // shorter than the two half-heights together, so each slime overlaps the one below
                // and the tower has no gaps.
                y += r * 0.9f;
                r *= 0.8f;
            }
            break;
        }
        default: {  // a snake of jelly beads on a sandy tray
            PaintGradient(p, {0.86f, 0.74f, 0.52f, 1}, {0.96f, 0.88f, 0.70f, 1});
            // The head (i = 11, at the right) is painted first, and each following bead overlaps
            // the one before. Centres are about 22 px apart across, less than a bead's 30 px
            // width, so the body stays joined.
            for (int i = 11; i >= 0; --i) {
                const float t = static_cast<float>(i) / 11.0f;
                const float x = 40.0f + t * 240.0f, y = h * 0.45f + 40.0f * std::sin(t * 2.0f * kPi);
                PaintBlob(p, x, y, i == 11 ? 20.0f : 15.0f, Mix({0.35f, 0.80f, 0.45f, 1}, {0.20f, 0.60f, 0.35f, 1}, t));
            }
            break;
        }
    }
    p.RoundCorners(22.0f);
    return p.ToSprite(("Game" + std::to_string(game)).c_str());
}

}  // namespace squish
