/*
 * Resamples a cubemap into a latitude-longitude picture on the CPU. For each output texel,
 * CubemapToLatLong gets the direction through its centre from LatLongDirection, passes it to
 * SampleCubemap and rounds the colour to bytes. No state is kept between calls.
 */
#include "frontend/gl/environment_map.h"

#include <algorithm>
#include <cmath>

namespace squish {

namespace {
constexpr float kPi = 3.14159265358979323846f;
}

// In a 4 x 2 picture, texel (2, 1) has u = 0.625 and v = 0.75, so both angles are pi/4 and the
// result is about (0.5, 0.71, 0.5).
Vector3 LatLongDirection(int x, int y, int width, int height) {
    const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(width);
    const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(height);
    const float azimuth = (u - 0.5f) * 2.0f * kPi, elevation = (v - 0.5f) * kPi;
    return {std::cos(elevation) * std::sin(azimuth), std::sin(elevation), std::cos(elevation) * std::cos(azimuth)};
}

Color SampleCubemap(const Cubemap& cube, Vector3 d) {
    // GL's face selection and face coordinates (sc, tc) for the major axis.
    const float ax = std::fabs(d.x), ay = std::fabs(d.y), az = std::fabs(d.z);
    CubemapFace face;
    float sc, tc, ma;
    if (ax >= ay && ax >= az) {
        face = d.x > 0 ? CubemapFace::PositiveX : CubemapFace::NegativeX;
        sc = d.x > 0 ? -d.z : d.z;
        tc = -d.y;
        ma = ax;
    } else if (ay >= az) {
        face = d.y > 0 ? CubemapFace::PositiveY : CubemapFace::NegativeY;
        sc = d.x;
        tc = d.y > 0 ? d.z : -d.z;
        ma = ay;
    } else {
        face = d.z > 0 ? CubemapFace::PositiveZ : CubemapFace::NegativeZ;
        sc = d.z > 0 ? d.x : -d.x;
        tc = -d.y;
        ma = az;
    }
    const int size = cube.size();
    // Dividing by ma makes the length of d irrelevant, but d must not be zero. On a 4-texel face
    // sc = 0 gives fx = 1.5, an equal blend of texels 1 and 2.
    const float fx = ((sc / ma + 1.0f) * 0.5f) * static_cast<float>(size) - 0.5f;
    const float fy = ((tc / ma + 1.0f) * 0.5f) * static_cast<float>(size) - 0.5f;
    // At sc / ma = -1, fx is -0.5: floor gives -1 and a weight of 0.5, where a bare cast would
    // give 0 and a negative weight.
    const int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
    const float tx = fx - static_cast<float>(x0), ty = fy - static_cast<float>(y0);
    // Neighbours past the edge repeat this face's border texel; the adjoining face is not read.
    auto at = [&](int x, int y) { return cube.GetPixel(face, std::clamp(x, 0, size - 1), std::clamp(y, 0, size - 1)); };
    const Color a = at(x0, y0), b = at(x0 + 1, y0), c = at(x0, y0 + 1), e = at(x0 + 1, y0 + 1);
    auto mix = [](Color p, Color q, float t) {
        return Color{p.r + (q.r - p.r) * t, p.g + (q.g - p.g) * t, p.b + (q.b - p.b) * t, p.a + (q.a - p.a) * t};
    };
    return mix(mix(a, b, tx), mix(c, e, tx), ty);
}

void CubemapToLatLong(const Cubemap& cube, int width, int height, std::vector<Color32>& out) {
    out.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
    // Clamping first keeps out-of-range colours from wrapping in the cast; 0.5 becomes 128.
    auto byte = [](float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const Color c = SampleCubemap(cube, LatLongDirection(x, y, width, height));
            out[static_cast<size_t>(y * width + x)] = {byte(c.r), byte(c.g), byte(c.b), 255};
        }
}

}  // namespace squish
