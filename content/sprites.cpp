/*
 * Paints interface pictures on the CPU, one pixel at a time, with the shape held in alpha. The
 * makers sample at pixel centres, turn a distance or a formula into coverage, and store the result
 * row by row with row 0 at the bottom. The finished pixels pass through NewTexture, which clamps
 * at the borders, and then WholeSprite, except for the shadow, which is returned as a bare
 * texture. The makers keep no state between calls.
 */
#include "content/sprites.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "content/pixels.h"

namespace squish {

namespace {

using pixels::Byte;

std::shared_ptr<Texture2D> NewTexture(int w, int h, const std::vector<Color32>& px, const char* name) {
    return pixels::MakeTexture(w, h, px, name, TextureWrapMode::Clamp);
}

std::shared_ptr<Sprite> WholeSprite(std::shared_ptr<Texture2D> tex, const char* name) {
    auto sprite = Sprite::Create(tex, Rect{0, 0, static_cast<float>(tex->width()), static_cast<float>(tex->height())});
    sprite->name = name;
    return sprite;
}

// Signed distance (px, negative inside) from pixel centre (x, y) to a rounded rectangle.
float RoundedRectDistance(float x, float y, float w, float h, float r) {
    // qx and qy measure how far the point lies beyond an inner box shrunk by r on each side. For a
    // 10 x 10 shape with r = 3, the pixel centre (0.5, 5) gives qx = 2.5 and qy = -2, so the
    // distance is 2.5 - 3 = -0.5.
    const float qx = std::fabs(x - w * 0.5f) - (w * 0.5f - r);
    const float qy = std::fabs(y - h * 0.5f) - (h * 0.5f - r);
    const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - r;
}

}  // namespace

std::shared_ptr<Sprite> MakeRoundedRectSprite(int width, int height, int radius) {
    std::vector<Color32> px(static_cast<size_t>(width) * static_cast<size_t>(height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const float d =
                RoundedRectDistance(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f,
                                    static_cast<float>(width), static_cast<float>(height), static_cast<float>(radius));
            // Coverage falls from 1 half a pixel inside the edge to 0 half a pixel outside.
            // Further away 0.5 - d leaves the range 0 to 1, so this line depends on Byte limiting
            // it.
            px[static_cast<size_t>(y * width + x)] = {255, 255, 255, Byte(0.5f - d)};
        }
    return WholeSprite(NewTexture(width, height, px, "RoundedRect"), "RoundedRect");
}

std::shared_ptr<Sprite> MakeCircleSprite(int diameter) {
    // With an even diameter the inner box shrinks to the centre point, which leaves a plain
    // circle. Only the sprite is renamed afterwards; its texture stays "RoundedRect".
    auto sprite = MakeRoundedRectSprite(diameter, diameter, diameter / 2);
    sprite->name = "Circle";
    return sprite;
}

std::shared_ptr<Sprite> MakeKnobSprite(int d) {
    std::vector<Color32> px(static_cast<size_t>(d) * static_cast<size_t>(d));
    const float r = static_cast<float>(d) * 0.5f;
    for (int y = 0; y < d; ++y)
        for (int x = 0; x < d; ++x) {
            const float dx = static_cast<float>(x) + 0.5f - r, dy = static_cast<float>(y) + 0.5f - r;
            const float dist = std::sqrt(dx * dx + dy * dy);
            // The bead's radius is r - 1, so its soft edge ends half a pixel short of the
            // picture's border and leaves room for the shadow.
            const float edge = std::clamp(r - 1.0f - dist + 0.5f, 0.0f, 1.0f);
            // Soft drop shadow ring outside the knob.
            const float shadow = std::clamp((r - dist) / (r * 0.12f), 0.0f, 1.0f) * 0.25f;
            // Top-left highlight and a slightly darker rim: a little glossy bead.
            const float t = dist / (r - 1.0f);
            // Darkens with the square of the distance, down to 0.88 at the rim. The divisor r - 1
            // in t needs d above 2.
            float shade = 1.0f - 0.12f * t * t;
            const float hx = dx + r * 0.3f, hy = dy - r * 0.3f;
            shade += 0.08f * std::exp(-(hx * hx + hy * hy) / (r * r * 0.08f));
            const float v = std::clamp(shade, 0.0f, 1.0f);
            const float a = std::max(edge, shadow);
            // Pixels with no bead coverage turn black, so that the shadow's alpha darkens what
            // lies behind it.
            const float c = edge > 0.0f ? v : 0.0f;
            px[static_cast<size_t>(y * d + x)] = {Byte(c), Byte(c), Byte(c), Byte(a)};
        }
    return WholeSprite(NewTexture(d, d, px, "Knob"), "Knob");
}

std::shared_ptr<Sprite> MakeSpeakerSprite(int s) {
    // Starts as transparent white and only alpha is written later, so filtering at the edges
    // blends no dark colour in.
    std::vector<Color32> px(static_cast<size_t>(s) * static_cast<size_t>(s), Color32{255, 255, 255, 0});
    const float f = static_cast<float>(s);
    for (int y = 0; y < s; ++y)
        for (int x = 0; x < s; ++x) {
            const float u = (static_cast<float>(x) + 0.5f) / f, v = (static_cast<float>(y) + 0.5f) / f - 0.5f;
            float a = 0.0f;
            // Box and cone of the speaker.
            if (u > 0.12f && u < 0.3f && std::fabs(v) < 0.12f) a = 1.0f;
            // The cone's half height grows from 0.12 at u = 0.3 to 0.395 at u = 0.52.
            if (u >= 0.3f && u < 0.52f && std::fabs(v) < 0.12f + (u - 0.3f) * 1.25f) a = 1.0f;
            // Two sound arcs.
            const float dx = u - 0.5f, r = std::sqrt(dx * dx + v * v);
            // Limits the rings to a wedge opening to the right from u = 0.5, which turns full
            // circles into arcs.
            if (dx > 0.0f && std::fabs(v) < dx * 1.3f) {
                // Rings 0.045 of the size thick, anti-aliased over one pixel.
                const float ring1 = std::clamp((0.045f - std::fabs(r - 0.2f)) * f + 0.5f, 0.0f, 1.0f);
                const float ring2 = std::clamp((0.045f - std::fabs(r - 0.34f)) * f + 0.5f, 0.0f, 1.0f);
                a = std::max({a, ring1, ring2});
            }
            px[static_cast<size_t>(y * s + x)].a = Byte(a);
        }
    return WholeSprite(NewTexture(s, s, px, "Speaker"), "Speaker");
}

std::shared_ptr<Texture2D> MakeSoftShadowTexture(int size) {
    std::vector<Color32> px(static_cast<size_t>(size) * static_cast<size_t>(size));
    const float r = static_cast<float>(size) * 0.5f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float dx = (static_cast<float>(x) + 0.5f - r) / r, dy = (static_cast<float>(y) + 0.5f - r) / r;
            const float d2 = dx * dx + dy * dy;
            // The Gaussian alone would still be about 0.018 at the inscribed circle and show a
            // cut-off; the factor 1 - d2 brings it to exactly zero there.
            const float a = std::exp(-d2 * 4.0f) * std::clamp(1.0f - d2, 0.0f, 1.0f);
            px[static_cast<size_t>(y * size + x)] = {40, 20, 40, Byte(a * 0.55f)};
        }
    auto tex = NewTexture(size, size, px, "SoftShadow");
    return tex;
}

}  // namespace squish
