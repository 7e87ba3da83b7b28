// The small pieces every procedural picture of the build is made with: colour blends, a smooth
// step, the 8-bit form of a colour, and a texture made from finished pixels.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <span>

#include "platform/engine.h"
#include "platform/render.h"

namespace squish::pixels {

// `a` to `b` by `t`, every channel alpha included.
[[nodiscard]] inline Color Mix(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// 0 below `e0`, 1 above `e1`, the cubic smooth step between.
[[nodiscard]] inline float Smooth(float e0, float e1, float x) {
    const float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

// 0..1 to 0..255, rounded, clamped.
[[nodiscard]] inline std::uint8_t Byte(float v) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}
[[nodiscard]] inline Color32 To32(Color c) { return {Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)}; }

// An RGBA texture with mips, trilinear, holding `pixels` (row by row from the bottom).
[[nodiscard]] inline std::shared_ptr<Texture2D> MakeTexture(int width, int height, std::span<const Color32> pixels,
                                                            const char* name, TextureWrapMode wrap) {
    auto tex = std::make_shared<Texture2D>(width, height, TextureFormat::RGBA32, true);
    tex->name = name;
    tex->wrapMode = wrap;
    tex->filterMode = FilterMode::Trilinear;
    tex->SetPixels32(pixels);
    tex->Apply();
    return tex;
}

}  // namespace squish::pixels
