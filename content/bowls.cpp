#include "content/bowls.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <vector>

#include "content/assets.h"
#include "content/pixels.h"

namespace squish {

using pixels::Mix;
using pixels::Smooth;

namespace {

constexpr float kFrame = static_cast<float>(kBowlPicturePixels);

// The dome: an ellipse centred at (kDomeX, kDomeY) px, taller above its widest line than below
// (the lower part sits squashed into the bowl).
constexpr float kDomeX = 128.0f, kDomeY = 96.0f;
constexpr float kDomeHalfWidth = 104.0f, kDomeTop = 98.0f, kDomeBottom = 58.0f;

// The bowl: the lower half of an ellipse under a rim ellipse at kRimY.
constexpr float kBowlX = 128.0f, kRimY = 108.0f;
constexpr float kBowlHalfWidth = 124.0f, kBowlDepth = 100.0f, kRimHalfHeight = 20.0f;

struct DomePoint {
    float u = 0.0f, w = 0.0f;  // -1..1 across and up the dome
    float coverage = 0.0f;     // 0 outside, 1 inside, anti-aliased over about a pixel
    float height = 0.0f;       // 0 at the edge, 1 at the top of the dome
};

DomePoint Dome(float x, float y) {
    DomePoint p;
    p.u = (x - kDomeX) / kDomeHalfWidth;
    p.w = (y - kDomeY) / (y >= kDomeY ? kDomeTop : kDomeBottom);
    const float r = std::sqrt(p.u * p.u + p.w * p.w);
    const float edgePixels = (1.0f - r) * std::min(kDomeHalfWidth, kDomeBottom);
    p.coverage = std::clamp(edgePixels + 0.5f, 0.0f, 1.0f);
    p.height = std::sqrt(std::max(0.0f, 1.0f - r * r));
    return p;
}

// Where the dome's surface at `p` reads its texture: the picture's own place, pushed outwards
// where the dome bulges towards the viewer so that the pattern wraps around it.
Vector2 DomeUv(const DomePoint& p) {
    const float bulge = 0.35f * (1.0f - p.height);
    return {0.5f + p.u * (0.42f + bulge), 0.5f + p.w * (0.36f + bulge)};
}

Color32 Clear() { return {0, 0, 0, 0}; }

}  // namespace

bool BowlDomeCovers(int x, int y) {
    return Dome(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f).coverage >= 0.5f;
}

namespace {

std::vector<Color32> PixelsOf(const Texture2D& picture) {
    return {picture.pixels32().begin(), picture.pixels32().end()};
}

// A bowl layer drawn when the collection first shows it: of the thirty-odd slimes only the rows
// in view are drawn at the start.
std::shared_ptr<Texture2D> LaterBowlPicture(std::function<std::vector<Color32>()> make, const char* name) {
    return pixels::MakeDeferredTexture(kBowlPicturePixels, kBowlPicturePixels, std::move(make), name,
                                       TextureWrapMode::Clamp);
}

}  // namespace

// Made once per texture and process, like the textures themselves: every visit of the
// collection shows the same pictures.
std::shared_ptr<Texture2D> PredefinedBowlPicture(int texture) {
    static std::map<int, std::shared_ptr<Texture2D>> made;
    std::shared_ptr<Texture2D>& slot = made[texture];
    if (!slot) {
        slot = LaterBowlPicture(
            [texture] {
                ContentAssets& assets = ContentAssets::Get();
                return PixelsOf(
                    *MakeBowlSlimePicture(*assets.PredefinedSlimeTexture(texture), *assets.Studio(texture % 8), 1.0f));
            },
            "Bowl Slime");
    }
    return slot;
}

std::shared_ptr<Texture2D> DesignedBowlPicture(int entry) {
    static std::map<int, std::shared_ptr<Texture2D>> made;
    std::shared_ptr<Texture2D>& slot = made[entry];
    if (!slot) {
        slot = LaterBowlPicture(
            [entry] {
                ContentAssets& assets = ContentAssets::Get();
                return PixelsOf(*MakeBowlSlimePicture(*assets.DesignedSlimeTexture(entry), *assets.Studio(entry % 8)));
            },
            "Bowl Slime");
    }
    return slot;
}

std::shared_ptr<Texture2D> MakeBowlSlimePicture(const Texture2D& body, const Cubemap& environment, float hue) {
    const Vector3 view{0.0f, 0.0f, 1.0f};  // the camera looks along +z
    const Vector3 light = Vector3{-0.45f, 0.6f, -0.66f}.Normalized();
    // The sources' pixels are made here, before the rows run on the pool's threads.
    (void)body.pixels32();
    (void)environment.facePixels(CubemapFace::PositiveX);
    std::vector<Color32> out(static_cast<size_t>(kBowlPicturePixels) * kBowlPicturePixels, Clear());
    pixels::ForRows(kBowlPicturePixels, [&](int y) {
        for (int x = 0; x < kBowlPicturePixels; ++x) {
            const DomePoint p = Dome(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
            if (p.coverage <= 0.0f) continue;
            const Vector3 normal = Vector3{p.u, p.w * 0.8f, -std::max(p.height, 0.05f)}.Normalized();
            const Vector2 uv = DomeUv(p);
            const Color texel = body.GetPixelBilinear(uv.x, uv.y);
            // Keep the pattern and `hue` of its colour; a tinted picture is lifted towards white
            // so that the bowl's tint gives the slime its colour.
            const float luminance = 0.3f * texel.r + 0.59f * texel.g + 0.11f * texel.b;
            Color albedo = Mix(Color{luminance, luminance, luminance, 1.0f}, texel, hue);
            albedo = Mix(Color{1, 1, 1, 1}, albedo, hue >= 1.0f ? 0.85f : 0.5f);

            const float diffuse = std::max(0.0f, Dot(normal, light));
            // Light passing through the jelly: the thin edge glows, the base in the bowl darkens.
            const float through = 0.25f * (1.0f - p.height);
            const float base = Smooth(-1.0f, 0.1f, p.w);
            float shade = (0.52f + 0.4f * diffuse + through) * (0.72f + 0.28f * base);

            const Vector3 reflected = view - normal * (2.0f * Dot(view, normal));
            const Color env = environment.Sample(reflected);
            const float facing = std::fabs(normal.z);
            const float fresnel = 0.08f + 0.5f * std::pow(1.0f - facing, 3.0f);
            const float envLight = 0.3f * env.r + 0.59f * env.g + 0.11f * env.b;
            const float lamp = Smooth(0.82f, 0.97f, envLight);  // near-white texels are the soft boxes
            const Vector3 half = (light - view).Normalized();
            const float sharp = std::pow(std::max(0.0f, Dot(normal, half)), 90.0f);

            Color c{albedo.r * shade, albedo.g * shade, albedo.b * shade, 1.0f};
            c = Mix(c, env, fresnel);
            const float glint = std::min(1.0f, 0.55f * lamp + 0.9f * sharp);
            c = Mix(c, Color{1, 1, 1, 1}, glint);
            c.a = p.coverage;
            out[static_cast<size_t>(y * kBowlPicturePixels + x)] = pixels::To32(c);
        }
    });
    return pixels::MakeTexture(kBowlPicturePixels, kBowlPicturePixels, out, "Bowl Slime", TextureWrapMode::Clamp);
}

std::shared_ptr<Texture2D> MakeBowlDecorationPicture(DecorationPattern pattern) {
    static std::map<int, std::shared_ptr<Texture2D>> made;
    std::shared_ptr<Texture2D>& slot = made[static_cast<int>(pattern)];
    if (slot) return slot;
    slot = LaterBowlPicture(
        [pattern] {
            const std::shared_ptr<Texture2D> layer = ContentAssets::Get().Decoration(pattern);
            (void)layer->pixels32();  // made before the rows run on the pool's threads
            std::vector<Color32> out(static_cast<size_t>(kBowlPicturePixels) * kBowlPicturePixels, Clear());
            pixels::ForRows(kBowlPicturePixels, [&](int y) {
                for (int x = 0; x < kBowlPicturePixels; ++x) {
                    const DomePoint p = Dome(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
                    if (p.coverage <= 0.0f) continue;
                    const Vector2 uv = DomeUv(p);
                    // The layer repeats about twice across the dome: bits of a bowl-sized slime.
                    Color c = layer->GetPixelBilinear(uv.x * 1.6f, uv.y * 1.6f);
                    // Pieces sink into the jelly towards the base in the bowl and thin out at the rim.
                    c.a *= p.coverage * (0.35f + 0.65f * Smooth(-0.9f, 0.2f, p.w)) * Smooth(0.0f, 0.25f, p.height);
                    out[static_cast<size_t>(y * kBowlPicturePixels + x)] = pixels::To32(c);
                }
            });
            return out;
        },
        "Bowl Decoration");
    return slot;
}

namespace {

// Signed distance-like measure of the rim ellipse: < 1 inside it.
float RimRadius(float x, float y) {
    const float u = (x - kBowlX) / kBowlHalfWidth, w = (y - kRimY) / kRimHalfHeight;
    return std::sqrt(u * u + w * w);
}
float BowlRadius(float x, float y) {
    const float u = (x - kBowlX) / kBowlHalfWidth, w = (y - kRimY) / kBowlDepth;
    return std::sqrt(u * u + w * w);
}

std::shared_ptr<Sprite> BowlSprite(bool front) {
    std::vector<Color32> out(static_cast<size_t>(kBowlPicturePixels) * kBowlPicturePixels, Clear());
    const Color glass{0.86f, 0.93f, 1.0f, 1.0f};
    for (int y = 0; y < kBowlPicturePixels; ++y) {
        for (int x = 0; x < kBowlPicturePixels; ++x) {
            const float fx = static_cast<float>(x) + 0.5f, fy = static_cast<float>(y) + 0.5f;
            const float rim = RimRadius(fx, fy);
            const float bowl = BowlRadius(fx, fy);
            const float rimLine = 1.0f - Smooth(0.0f, 3.0f, std::fabs(rim - 1.0f) * kRimHalfHeight);
            Color c = glass;
            float alpha = 0.0f;
            if (front) {
                // The lower glass: clear in the middle, thicker towards its outline, a bright
                // streak on the left and the near half of the rim.
                if (fy <= kRimY && bowl <= 1.0f) {
                    const float edge = Smooth(0.7f, 1.0f, bowl);
                    const float streakX = (fx - (kBowlX - 0.62f * kBowlHalfWidth)) / 9.0f;
                    const float streak = std::exp(-streakX * streakX) * Smooth(kRimY - 90.0f, kRimY - 40.0f, fy) *
                                         (1.0f - Smooth(kRimY - 25.0f, kRimY - 5.0f, fy));
                    alpha = 0.16f + 0.5f * edge + 0.55f * streak;
                    alpha *= std::clamp((1.0f - bowl) * kBowlDepth + 0.5f, 0.0f, 1.0f);
                    c = Mix(glass, Color{1, 1, 1, 1}, streak);
                }
                if (fy <= kRimY) alpha = std::max(alpha, 0.9f * rimLine);
                // A soft shadow under the bowl.
                const float su = (fx - kBowlX) / (kBowlHalfWidth * 0.8f), sw = (fy - 10.0f) / 7.0f;
                const float shadow = (1.0f - Smooth(0.4f, 1.0f, std::sqrt(su * su + sw * sw))) * 0.3f;
                if (alpha < shadow && bowl > 1.0f) {
                    c = Color{0.1f, 0.08f, 0.2f, 1.0f};
                    alpha = shadow;
                }
            } else {
                // The far half of the rim and the bowl's inside seen through the opening.
                if (rim <= 1.0f) {
                    alpha = 0.28f + 0.2f * Smooth(0.5f, 1.0f, rim);
                    c = Mix(Color{0.62f, 0.72f, 0.9f, 1.0f}, glass,
                            Smooth(-kRimHalfHeight, kRimHalfHeight, fy - kRimY));
                }
                if (fy > kRimY) alpha = std::max(alpha, 0.9f * rimLine);
                if (fy <= kRimY && bowl <= 1.0f) alpha = std::max(alpha, 0.22f);
                alpha *= std::clamp((1.0f - std::min(bowl, fy > kRimY ? rim : bowl)) * 60.0f + 1.0f, 0.0f, 1.0f);
            }
            c.a = std::clamp(alpha, 0.0f, 1.0f);
            out[static_cast<size_t>(y * kBowlPicturePixels + x)] = pixels::To32(c);
        }
    }
    auto texture = pixels::MakeTexture(kBowlPicturePixels, kBowlPicturePixels, out, front ? "Bowl Front" : "Bowl Back",
                                       TextureWrapMode::Clamp);
    return Sprite::Create(texture, {0, 0, kFrame, kFrame});
}

}  // namespace

std::shared_ptr<Sprite> BowlBackSprite() {
    static const std::shared_ptr<Sprite> sprite = BowlSprite(false);
    return sprite;
}

std::shared_ptr<Sprite> BowlFrontSprite() {
    static const std::shared_ptr<Sprite> sprite = BowlSprite(true);
    return sprite;
}

std::shared_ptr<Sprite> MakeCoinSprite(int size) {
    std::vector<Color32> out(static_cast<size_t>(size) * size, Clear());
    const float r = static_cast<float>(size) * 0.5f;
    const Color rim{0.86f, 0.58f, 0.12f, 1.0f}, face{1.0f, 0.82f, 0.25f, 1.0f}, shine{1.0f, 0.96f, 0.72f, 1.0f};
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float dx = (static_cast<float>(x) + 0.5f - r) / r, dy = (static_cast<float>(y) + 0.5f - r) / r;
            const float d = std::sqrt(dx * dx + dy * dy);
            const float coverage = std::clamp((1.0f - d) * r + 0.5f, 0.0f, 1.0f);
            if (coverage <= 0.0f) continue;
            Color c = Mix(face, rim, Smooth(0.74f, 0.8f, d));
            // A raised inner ring and a light from the upper left.
            const float ring = 1.0f - Smooth(0.0f, 0.05f, std::fabs(d - 0.62f));
            c = Mix(c, rim, 0.6f * ring);
            c = Mix(c, shine, 0.55f * Smooth(0.2f, 1.0f, -dx * 0.6f + dy * 0.8f) * (1.0f - Smooth(0.7f, 0.8f, d)));
            c.a = coverage;
            out[static_cast<size_t>(y * size + x)] = pixels::To32(c);
        }
    }
    auto texture = pixels::MakeTexture(size, size, out, "Coin", TextureWrapMode::Clamp);
    return Sprite::Create(texture, {0, 0, static_cast<float>(size), static_cast<float>(size)});
}

}  // namespace squish
