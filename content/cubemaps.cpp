#include "content/cubemaps.h"

#include <algorithm>
#include <cmath>

#include "content/pixels.h"
#include "content/textures.h"

namespace squish {

namespace {

Color Mix(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1.0f};
}

using pixels::Smooth;

// A rounded rectangular soft box centred on direction `axis`, `halfWidth` x `halfHeight` in
// tangent-plane units, with soft edges: 1 inside, 0 outside.
float SoftBox(Vector3 d, Vector3 axis, Vector3 right, float halfWidth, float halfHeight) {
    const float facing = Dot(d, axis);
    if (facing <= 0.0f) return 0.0f;
    const Vector3 up = Cross(axis, right);
    const float x = Dot(d, right) / facing, y = Dot(d, up) / facing;
    const float ex = std::fabs(x) / halfWidth, ey = std::fabs(y) / halfHeight;
    // The squircle norm is at least the larger of ex and ey, and from 1.05 on the box gives 0:
    // most texels lie far outside every box, and skip the three powers (the margin above 1.05
    // covers their rounding, so no texel changes).
    if (ex > 1.06f || ey > 1.06f) return 0.0f;
    const float e = std::pow(std::pow(ex, 6.0f) + std::pow(ey, 6.0f), 1.0f / 6.0f);  // squircle
    return 1.0f - Smooth(0.85f, 1.05f, e);
}

}  // namespace

Vector3 CubemapTexelDirection(CubemapFace face, int x, int y, int size) {
    const float sc = (static_cast<float>(x) + 0.5f) / static_cast<float>(size) * 2.0f - 1.0f;
    const float tc = (static_cast<float>(y) + 0.5f) / static_cast<float>(size) * 2.0f - 1.0f;
    Vector3 d;
    switch (face) {
        case CubemapFace::PositiveX: d = {1.0f, -tc, -sc}; break;
        case CubemapFace::NegativeX: d = {-1.0f, -tc, sc}; break;
        case CubemapFace::PositiveY: d = {sc, 1.0f, tc}; break;
        case CubemapFace::NegativeY: d = {sc, -1.0f, -tc}; break;
        case CubemapFace::PositiveZ: d = {sc, -tc, 1.0f}; break;
        case CubemapFace::NegativeZ: d = {-sc, -tc, -1.0f}; break;
    }
    return d.Normalized();
}

std::shared_ptr<Cubemap> MakeStudioCubemap(const StudioStyle& s, int size) {
    auto cube = std::make_shared<Cubemap>(size);
    cube->name = "Studio";
    cube->filterMode = FilterMode::Trilinear;
    cube->wrapMode = TextureWrapMode::Clamp;
    // Made when first drawn or sampled: a scene lists more studios than it shows.
    pixels::Defer<Cubemap>(*cube, [s, size](Cubemap& self) {
        // Soft boxes: a big key box up and to the left behind the viewer (the main wet highlight on
        // a slime seen from the front), a strip on the right, a small kicker behind the subject for
        // the rim, and a warm bounce card low in front.
        const Vector3 keyAxis = Vector3{-0.45f, 0.62f, -0.65f}.Normalized();
        const Vector3 stripAxis = Vector3{0.75f, 0.35f, -0.55f}.Normalized();
        const Vector3 kickAxis = Vector3{0.2f, 0.45f, 0.87f}.Normalized();
        const Vector3 topAxis = Vector3{0.0f, 1.0f, 0.0f};
        const Vector3 keyRight = Cross(Vector3::Up(), keyAxis).Normalized();
        const Vector3 stripRight = Cross(Vector3::Up(), stripAxis).Normalized();
        const Vector3 kickRight = Cross(Vector3::Up(), kickAxis).Normalized();
        for (int f = 0; f < 6; ++f) {
            const auto face = static_cast<CubemapFace>(f);
            pixels::ForRows(size, [&](int y) {
                for (int x = 0; x < size; ++x) {
                    const Vector3 d = CubemapTexelDirection(face, x, y, size);
                    // A wide, soft horizon: a hard line would make the slime look like glass.
                    Color c = d.y >= 0.0f ? Mix(s.horizon, s.zenith, Smooth(0.0f, 0.9f, d.y))
                                          : Mix(s.horizon, s.ground, Smooth(-0.05f, 0.7f, -d.y));
                    // A faint large-scale mottling so reflections never look like flat plastic.
                    const float n = TileableNoise(d.x * 2.0f + 8.0f, d.z * 2.0f + d.y * 1.5f + 8.0f, 64, 5u);
                    c = Mix(c, Color{1, 1, 1, 1}, (n - 0.5f) * 0.08f);
                    float lamp = SoftBox(d, keyAxis, keyRight, 0.42f, 0.28f);
                    lamp = std::max(lamp, 0.85f * SoftBox(d, stripAxis, stripRight, 0.12f, 0.5f));
                    lamp = std::max(lamp, 0.7f * SoftBox(d, kickAxis, kickRight, 0.5f, 0.12f));
                    lamp = std::max(lamp, 0.55f * SoftBox(d, topAxis, Vector3::Right(), 0.35f, 0.35f));
                    c = Mix(c, s.lamp, lamp);
                    self.SetPixel(face, x, y, c);
                }
            });
        }
    });
    return cube;
}

StudioStyle PredefinedStudioStyle(int index) {
    static const StudioStyle kStyles[] = {
        {},  // soft pink studio
        {{0.66f, 0.8f, 0.76f, 1}, {0.7f, 0.8f, 0.76f, 1}, {0.3f, 0.42f, 0.4f, 1}, {1, 1, 1, 1}},
        {{0.8f, 0.78f, 0.68f, 1}, {0.84f, 0.76f, 0.64f, 1}, {0.45f, 0.38f, 0.3f, 1}, {1, 1, 0.96f, 1}},
        {{0.72f, 0.7f, 0.84f, 1}, {0.7f, 0.66f, 0.82f, 1}, {0.34f, 0.3f, 0.46f, 1}, {1, 1, 1, 1}},
        {{0.82f, 0.74f, 0.7f, 1}, {0.84f, 0.7f, 0.64f, 1}, {0.46f, 0.34f, 0.3f, 1}, {1, 0.98f, 0.95f, 1}},
        {{0.64f, 0.74f, 0.86f, 1}, {0.6f, 0.72f, 0.84f, 1}, {0.22f, 0.3f, 0.42f, 1}, {1, 1, 1, 1}},
    };
    constexpr int kCount = static_cast<int>(sizeof kStyles / sizeof kStyles[0]);
    const int k = index < 0 ? -index : index;
    return kStyles[k % kCount];
}

}  // namespace squish
