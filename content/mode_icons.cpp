/*
 * Paints small square pictures in code by asking a colour function about points of a -1..1 plane.
 * Each public function hands Paint a lambda that answers for one point; Paint samples it across
 * every pixel, averages, converts to 8 bits and wraps the result in a texture and a sprite. The
 * lambdas work from distances: a point belongs to a stroke or disc when its distance is below a
 * limit. Nothing painted is kept between calls, so each call does the whole work again and returns
 * a sprite of its own.
 */
#include "content/mode_icons.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "content/pixels.h"

namespace squish {

namespace {

using pixels::Mix;
using pixels::Smooth;

// Coordinates of pixel centres in -1..1, y up; `shade(x, y)` gives the colour with its alpha.
std::shared_ptr<Sprite> Paint(int size, const char* name, const std::function<Color(float x, float y)>& shade) {
    std::vector<Color32> out(static_cast<size_t>(size) * static_cast<size_t>(size));
    // Four samples a pixel: the edges stay smooth at button sizes.
    constexpr float kOffsets[4][2] = {{0.25f, 0.25f}, {0.75f, 0.25f}, {0.25f, 0.75f}, {0.75f, 0.75f}};
    // The plane is 2 units wide, so a pixel covers 2 / size of it. With size 4 that is 0.5: the
    // first sample lies at 0.25 * 0.5 - 1 = -0.875 and the last at 3.75 * 0.5 - 1 = 0.875. Row 0
    // is the bottom one, the order MakeTexture expects.
    const float pixel = 2.0f / static_cast<float>(size);
    for (int py = 0; py < size; ++py)
        for (int px = 0; px < size; ++px) {
            Color sum{0, 0, 0, 0};
            for (const auto& o : kOffsets) {
                const Color c = shade((static_cast<float>(px) + o[0]) * pixel - 1.0f,
                                      (static_cast<float>(py) + o[1]) * pixel - 1.0f);
                // Premultiply while averaging so a transparent sample lends no colour.
                sum = {sum.r + c.r * c.a, sum.g + c.g * c.a, sum.b + c.b * c.a, sum.a + c.a};
            }
            // Alpha is the mean of the four samples, but colour is divided by the summed alpha to
            // undo the premultiplying. One opaque red sample among three clear ones gives full red
            // at alpha 0.25, not dark red. A wholly clear pixel skips that division by zero and
            // becomes clear white, so filtering draws no dark fringe around the white symbols.
            const float a = sum.a / 4.0f;
            const Color c = a > 0.0f ? Color{sum.r / sum.a, sum.g / sum.a, sum.b / sum.a, a} : Color{1, 1, 1, 0};
            out[static_cast<size_t>(py * size + px)] = pixels::To32(c);
        }
    auto texture = pixels::MakeTexture(size, size, out, name, TextureWrapMode::Clamp);
    auto sprite = Sprite::Create(texture, Rect{0.0f, 0.0f, static_cast<float>(size), static_cast<float>(size)});
    sprite->name = name;
    return sprite;
}

// A hard step, with the edge itself counted as outside. The soft edges come from Paint's
// averaging, which turns it into alphas of 0, 0.25, 0.5, 0.75 or 1.
float Inside(float distance) { return distance < 0.0f ? 1.0f : 0.0f; }

// Distance from (x, y) to the segment a-b.
float Segment(float x, float y, float ax, float ay, float bx, float by) {
    const float dx = bx - ax, dy = by - ay;
    // The clamp keeps the nearest point on the segment, which gives strokes round ends. For the
    // segment (0.35, 0.75) to (0.75, 0.75) and the point (0.95, 0.75), t is 1.5, clamped to 1, and
    // the distance 0.2. The two ends must differ, or this divides by zero.
    const float t = std::clamp(((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
    return std::hypot(x - (ax + dx * t), y - (ay + dy * t));
}

// A glossy transparent sphere of radius `r` at (cx, cy): a coloured rim, a clear middle, a
// highlight, with a rainbow sheen that turns with the angle (soap film).
Color SoapBubble(float x, float y, float cx, float cy, float r) {
    // From here on lengths are in radii, so the rim and highlight scale with the bubble.
    const float dx = (x - cx) / r, dy = (y - cy) / r;
    const float d = std::hypot(dx, dy);
    if (d > 1.0f) return {0, 0, 0, 0};
    const float angle = std::atan2(dy, dx);
    // The angle is doubled, a whole multiple, so the colours meet without a seam where atan2 jumps
    // from pi to -pi. The shifts 2.1 and 4.2 are about one and two thirds of a turn, so red, green
    // and blue peak at different places.
    const Color film{0.55f + 0.45f * std::cos(angle * 2.0f), 0.55f + 0.45f * std::cos(angle * 2.0f + 2.1f),
                     0.6f + 0.4f * std::cos(angle * 2.0f + 4.2f), 1.0f};
    const float rim = Smooth(0.55f, 0.97f, d);
    Color c = Mix(Color{0.85f, 0.95f, 1.0f, 0.18f}, Color{film.r, film.g, film.b, 0.9f}, rim);
    const float hx = dx + 0.38f, hy = dy - 0.42f;  // the window highlight, upper left
    // The factor 1.3 makes the spot narrower than it is tall.
    const float highlight = 1.0f - Smooth(0.08f, 0.26f, std::hypot(hx * 1.3f, hy));
    c = Mix(c, Color{1, 1, 1, 1}, highlight);
    return c;
}

}  // namespace

std::shared_ptr<Sprite> MakeSoapBubblesIcon(int size) {
    return Paint(size, "Soap Bubbles Icon", [](float x, float y) {
        struct B {
            float x, y, r;
        };
        // Listed from back to front. Each centre plus or minus its radius stays within -1..1, or
        // the picture's border would cut the bubble.
        static constexpr B kBubbles[] = {
            {-0.22f, -0.2f, 0.58f}, {0.5f, 0.32f, 0.36f}, {0.42f, -0.55f, 0.24f}, {-0.55f, 0.62f, 0.2f}};
        Color c{0, 0, 0, 0};
        for (const B& b : kBubbles) {
            const Color s = SoapBubble(x, y, b.x, b.y, b.r);
            // "Over": later bubbles lie in front.
            const float a = s.a + c.a * (1.0f - s.a);
            // The colour is kept unpremultiplied, hence the division, which must be skipped while
            // nothing covers the point. Two clear middles of alpha 0.18 stack to 0.18 + 0.18 *
            // 0.82, about 0.33.
            if (a > 0.0f)
                c = {(s.r * s.a + c.r * c.a * (1.0f - s.a)) / a, (s.g * s.a + c.g * c.a * (1.0f - s.a)) / a,
                     (s.b * s.a + c.b * c.a * (1.0f - s.a)) / a, a};
        }
        return c;
    });
}

std::shared_ptr<Sprite> MakeBubbleWrapIcon(int size) {
    return Paint(size, "Bubble Wrap Icon", [](float x, float y) {
        // A rounded sheet with a 3 x 3 grid of domes; the middle one popped flat.
        const float qx = std::fabs(x) - 0.78f, qy = std::fabs(y) - 0.78f;
        // Rounded-box distance: only the part beyond 0.78 counts, so the sides end at 0.78 + 0.14
        // = 0.92 and the corners get radius 0.14.
        const float sheet = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) - 0.14f;
        if (sheet > 0.0f) return Color{0, 0, 0, 0};
        Color c{0.78f, 0.9f, 0.97f, 0.75f};
        const float cell = 0.56f;
        // Rounding finds the nearest dome centre, so one dome test serves the whole grid: x = 0.5
        // gives cell 1, centred at 0.56. The limit of 1 on the cell matters, since a dome centred
        // at 1.12 would start at 0.90 and show a sliver inside the sheet's edge.
        const float gx = std::round(x / cell), gy = std::round(y / cell);
        const float lx = (x - gx * cell) / 0.22f, ly = (y - gy * cell) / 0.22f;
        const float d = std::hypot(lx, ly);
        if (d < 1.0f && std::fabs(gx) <= 1.0f && std::fabs(gy) <= 1.0f) {
            const bool popped = gx == 0.0f && gy == 0.0f;
            if (popped) {
                const float crease = std::fabs(std::sin((lx + ly) * 5.0f)) * 0.15f;
                c = Mix(c, Color{0.62f, 0.78f, 0.88f, 0.8f}, 0.6f + crease);
            } else {
                // The height of a unit hemisphere, 1 in the middle and 0 at the edge; d < 1 above
                // keeps the root real.
                const float dome = std::sqrt(1.0f - d * d);
                c = Mix(Color{0.55f, 0.78f, 0.95f, 0.9f}, Color{0.92f, 0.98f, 1.0f, 0.95f}, dome);
                const float highlight = 1.0f - Smooth(0.1f, 0.35f, std::hypot(lx + 0.35f, ly - 0.4f));
                c = Mix(c, Color{1, 1, 1, 1}, highlight);
            }
        }
        return c;
    });
}

std::shared_ptr<Sprite> MakeFullscreenIcon(int size) {
    return Paint(size, "Fullscreen Icon", [](float x, float y) {
        // Each corner: an L of two strokes, mirrored into the four quadrants.
        const float ax = std::fabs(x), ay = std::fabs(y);
        const float d =
            std::min(Segment(ax, ay, 0.35f, 0.75f, 0.75f, 0.75f), Segment(ax, ay, 0.75f, 0.35f, 0.75f, 0.75f));
        return Color{1, 1, 1, Inside(d - 0.1f)};
    });
}

std::shared_ptr<Sprite> MakeGearIcon(int size) {
    return Paint(size, "Gear Icon", [](float x, float y) {
        const float r = std::hypot(x, y);
        const float a = std::atan2(y, x);
        // The cosine peaks eight times a turn, one for each tooth, and the narrow smooth step
        // flattens it into tips at radius 0.82 and gaps at 0.62 with short slopes between.
        const float teeth = Smooth(-0.25f, 0.25f, std::cos(a * 8.0f));
        const float outer = 0.62f + 0.2f * teeth;
        return Color{1, 1, 1, Inside(r - outer) * (1.0f - Inside(r - 0.26f))};
    });
}

std::shared_ptr<Sprite> MakeCrossIcon(int size) {
    return Paint(size, "Cross Icon", [](float x, float y) {
        const float d =
            std::min(Segment(x, y, -0.55f, -0.55f, 0.55f, 0.55f), Segment(x, y, -0.55f, 0.55f, 0.55f, -0.55f));
        return Color{1, 1, 1, Inside(d - 0.13f)};
    });
}

std::shared_ptr<Sprite> MakeChevronIcon(int size) {
    return Paint(size, "Chevron Icon", [](float x, float y) {
        const float d = std::min(Segment(x, y, -0.6f, 0.25f, 0.0f, -0.3f), Segment(x, y, 0.0f, -0.3f, 0.6f, 0.25f));
        return Color{1, 1, 1, Inside(d - 0.14f)};
    });
}

}  // namespace squish
