/*
 * Draws a shaded ball pixel by pixel on the CPU, without a mesh or a camera. Each pixel gets the
 * soft shadow first; where the ball covers it, a sphere normal is worked out and used for the body
 * texture and its lighting, then the reflection, then the decoration on top. The ball is blended
 * over the shadow with straight alpha, and the finished pixels become one sprite.
 */
#include "content/designer_pictures.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "content/pixels.h"

namespace squish {

namespace {

// Applies the material's tiling and offset to the lookup: with scale 2 and offset 0, u 0.75 reads
// at 1.5. Without a texture, white leaves the material's tint unchanged.
Color Texel(const Material& m, float u, float v) {
    if (!m.mainTexture) return Color::White();
    return m.mainTexture->GetPixelBilinear(u * m.mainTextureScale.x + m.mainTextureOffset.x,
                                           v * m.mainTextureScale.y + m.mainTextureOffset.y);
}

using pixels::Smooth;

}  // namespace

std::shared_ptr<Sprite> RenderSlimePicture(const Material& body, const Material* decoration, int size) {
    auto texture = std::make_shared<Texture2D>(size, size, TextureFormat::RGBA32, false);
    texture->filterMode = FilterMode::Bilinear;
    texture->wrapMode = TextureWrapMode::Clamp;
    const Vector3 light = Vector3{-0.45f, 0.65f, 0.62f}.Normalized();  // upper left, in front
    const Vector3 view{0.0f, 0.0f, 1.0f};
    // Light and view directions are the same for the whole ball, so this is worked out once. The
    // view is +z, hence the 1 added to z.
    const Vector3 halfway = Vector3{light.x, light.y, light.z + 1.0f}.Normalized();
    // Null when the material holds no cubemap under this name; the reflection step is then
    // skipped.
    const auto cubemap = std::dynamic_pointer_cast<Cubemap>(body.GetTexture("_Cube"));
    const Color specular = body.HasProperty("_SpecColor") ? body.GetColor("_SpecColor") : Color::White();
    const float shininess = body.HasProperty("_Shininess") ? body.GetFloat("_Shininess") : 220.0f;
    const float reflectivity = body.HasProperty("_Reflectivity") ? body.GetFloat("_Reflectivity") : 0.5f;
    const float rim = body.HasProperty("_Rim") ? body.GetFloat("_Rim") : 0.3f;
    const float subsurface = body.HasProperty("_Subsurface") ? body.GetFloat("_Subsurface") : 0.4f;

    // The ball fills 84 % of the picture, a little above the middle; its shadow lies below it.
    const float s = static_cast<float>(size);
    // At size 160 the radius is 67.2 and the centre is (80, 86.4), so the ball spans 19.2 to 153.6
    // in height and leaves room for the shadow below.
    const float radius = 0.42f * s;
    const float cx = 0.5f * s, cy = 0.54f * s;
    const float pixel = 1.0f / radius;  // one pixel in ball units: the width of the soft edge
    std::vector<Color> pixels(static_cast<size_t>(size) * static_cast<size_t>(size));
    for (int py = 0; py < size; ++py) {
        for (int px = 0; px < size; ++px) {
            const float x = (static_cast<float>(px) + 0.5f - cx) / radius;
            const float y = (static_cast<float>(py) + 0.5f - cy) / radius;
            const float r2 = x * x + y * y;
            // The shadow: a soft ellipse under the ball.
            const float sx = x / 0.9f, sy = (y + 1.08f) / 0.16f;
            const float shadow = 0.32f * (1.0f - Smooth(0.0f, 1.0f, std::sqrt(sx * sx + sy * sy)));
            Color out{0.08f, 0.06f, 0.16f, shadow};
            const float coverage = 1.0f - Smooth(1.0f - pixel, 1.0f + pixel, std::sqrt(r2));
            if (coverage > 0.0f) {
                // Soft-edge pixels can lie just outside the unit circle, so r2 is capped at 1 to
                // keep the root real. For x 0.6 and y 0, z is 0.8.
                const float z = std::sqrt(std::max(0.0f, 1.0f - std::min(r2, 1.0f)));
                const Vector3 n{x, y, z};
                // The sphere mesh maps x and y of its surface straight to u and v.
                const float u = x * 0.5f + 0.5f, v = y * 0.5f + 0.5f;
                const Color t = Texel(body, u, v);
                Color albedo{t.r * body.color.r, t.g * body.color.g, t.b * body.color.b, 1.0f};
                // Left unclamped because the wrapped diffuse needs the negative part: with
                // subsurface 0.4, nl 0 still gives 0.29, and the light ends only at nl -0.4.
                const float nl = Dot(n, light);
                // Wrapped diffuse: light bleeds past the terminator the more the body scatters.
                const float diffuse = std::max(0.0f, (nl + subsurface) / (1.0f + subsurface));
                const float fresnel = std::pow(1.0f - std::max(0.0f, Dot(n, view)), 3.0f);
                const float highlight = std::pow(std::max(0.0f, Dot(n, halfway)), shininess);
                Color c{};
                const float ambient = 0.34f;
                for (int k = 0; k < 3; ++k) {
                    const float a = k == 0 ? albedo.r : k == 1 ? albedo.g : albedo.b;
                    const float spec = k == 0 ? specular.r : k == 1 ? specular.g : specular.b;
                    float value = a * (ambient + 0.78f * diffuse) + rim * fresnel * 0.8f + spec * highlight * 1.1f;
                    (k == 0 ? c.r : k == 1 ? c.g : c.b) = value;
                }
                if (cubemap) {
                    // Mirrors the view direction about the normal. The middle of the ball reflects
                    // straight back along (0, 0, 1), while the outline looks behind the ball along
                    // (0, 0, -1).
                    const float d = 2.0f * Dot(n, view);
                    const Color env = cubemap->Sample({n.x * d, n.y * d, n.z * d - 1.0f});
                    // Reflections grow towards the outline: a reflectivity of 0.45 mixes in 0.054
                    // at the middle and the full 0.45 at the edge.
                    const float amount = reflectivity * (0.12f + 0.88f * fresnel);
                    c.r += (env.r - c.r) * amount;
                    c.g += (env.g - c.g) * amount;
                    c.b += (env.b - c.b) * amount;
                }
                if (decoration) {
                    const Color dt = Texel(*decoration, u, v);
                    const float alpha = dt.a * decoration->color.a;
                    const float lit = ambient + 0.78f * std::max(0.0f, nl) + 0.15f;
                    c.r += (dt.r * decoration->color.r * lit - c.r) * alpha;
                    c.g += (dt.g * decoration->color.g * lit - c.g) * alpha;
                    c.b += (dt.b * decoration->color.b * lit - c.b) * alpha;
                    // The decoration has just been blended over the body's highlight, so a weaker
                    // one is added back in proportion to its opacity.
                    c.r += highlight * alpha * 0.6f, c.g += highlight * alpha * 0.6f, c.b += highlight * alpha * 0.6f;
                }
                c.r = std::clamp(c.r, 0.0f, 1.0f), c.g = std::clamp(c.g, 0.0f, 1.0f), c.b = std::clamp(c.b, 0.0f, 1.0f);
                // The ball over its shadow, by the edge's coverage.
                const float a = coverage + out.a * (1.0f - coverage);
                // Dividing by a turns the weighted sum back into straight colour; a is above zero
                // because coverage is. Coverage 0.5 over shadow 0.2 gives a = 0.6.
                out = {(c.r * coverage + out.r * out.a * (1.0f - coverage)) / a,
                       (c.g * coverage + out.g * out.a * (1.0f - coverage)) / a,
                       (c.b * coverage + out.b * out.a * (1.0f - coverage)) / a, a};
            }
            pixels[static_cast<size_t>(py) * static_cast<size_t>(size) + static_cast<size_t>(px)] = out;
        }
    }
    texture->SetPixels(pixels);
    return Sprite::Create(texture, Rect{0.0f, 0.0f, s, s});
}

}  // namespace squish
