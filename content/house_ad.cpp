#include "content/house_ad.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "content/pixels.h"
#include "content/textures.h"
#include "platform/ads.h"

namespace squish {

namespace {

using pixels::Byte;
using pixels::Mix;
using pixels::Smooth;

}  // namespace

std::shared_ptr<Texture2D> MakeHouseAdPicture(int look, int width, int height) {
    const std::shared_ptr<Texture2D> body = MakeBodyTexture(PredefinedBodyStyle(look), 128);
    const Color top{0.93f, 0.84f, 0.93f, 1.0f}, bottom{0.72f, 0.58f, 0.72f, 1.0f};
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    // The slime: a domed ellipse resting on the lower third, a little wider than tall.
    const float cx = w * 0.5f, cy = h * 0.42f, rx = w * 0.3f, ry = h * 0.34f;
    std::vector<Color32> px(static_cast<size_t>(width) * static_cast<size_t>(height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const float fx = static_cast<float>(x) + 0.5f, fy = static_cast<float>(y) + 0.5f;
            Color c = Mix(bottom, top, fy / h);
            // Contact shadow: a soft ellipse under the slime.
            const float sx = (fx - cx) / (rx * 1.05f), sy = (fy - (cy - ry * 0.92f)) / (ry * 0.18f);
            c = Mix(c, Color{0.25f, 0.15f, 0.25f, 1.0f}, 0.45f * (1.0f - Smooth(0.0f, 1.0f, sx * sx + sy * sy)));
            // The slime, flattened below its middle as if it rests on the floor.
            const float ux = (fx - cx) / rx;
            const float uy = (fy - cy) / (ry * (0.8f + 0.2f * Smooth(-0.4f * ry, 0.4f * ry, fy - cy)));
            const float r2 = ux * ux + uy * uy;
            const float inside = 1.0f - Smooth(1.0f - 4.0f / rx, 1.0f, r2);  // a pixel-wide soft edge
            if (inside > 0.0f) {
                const float nz = std::sqrt(std::max(0.0f, 1.0f - r2));  // dome normal's depth part
                const Color texel = body->GetPixelBilinear(fx / w * 2.0f, fy / h * 2.0f);
                const float light = 0.55f + 0.45f * std::clamp(-0.45f * ux + 0.55f * uy + 0.7f * nz, 0.0f, 1.0f);
                Color s{texel.r * light, texel.g * light, texel.b * light, 1.0f};
                // Glossy highlight up and to the left, and a thin rim of reflected light.
                const float hx = (ux + 0.35f) / 0.22f, hy = (uy - 0.45f) / 0.12f;
                s = Mix(s, Color::White(), 0.85f * (1.0f - Smooth(0.3f, 1.0f, hx * hx + hy * hy)));
                s = Mix(s, Color::White(), 0.25f * Smooth(0.8f, 1.0f, r2) * (0.3f + 0.7f * Smooth(-0.3f, 0.3f, uy)));
                c = Mix(c, s, inside);
            }
            px[static_cast<size_t>(y * width + x)] = {Byte(c.r), Byte(c.g), Byte(c.b), 255};
        }
    return pixels::MakeTexture(width, height, px, "HouseAd", TextureWrapMode::Clamp);
}

void InstallHouseAd(Engine& engine) {
    engine.GetSystem<AdNetworks>().overlay().makeHouseAdPicture = [] { return MakeHouseAdPicture(); };
}

}  // namespace squish
