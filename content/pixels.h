// The small pieces every procedural picture of the build is made with: colour blends, a smooth
// step, the 8-bit form of a colour, a texture made from finished pixels, and pictures whose
// pixels are made on first use.
#pragma once

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <utility>
#include <vector>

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

// Calls row(y) for every y in [0, rows), the rows spread over the job pool's threads (the caller
// takes part and waits). Each row is written by one thread alone, so a picture has the same
// pixels for any number of threads. `row` must touch no deferred picture: make its sources'
// pixels first, on the caller.
template <class Row>
void ForRows(int rows, Row&& row) {
    JobPool::Shared().ParallelFor(static_cast<std::size_t>(rows), 4, [&row](std::size_t begin, std::size_t end) {
        for (std::size_t y = begin; y < end; ++y) row(static_cast<int>(y));
    });
}

// Told of every deferred picture when its pixels are made, with the wall time it took (the
// start-up profile lists them). One for the process; empty for none.
using MadeObserver = std::function<void(const Texture&, double ms)>;
[[nodiscard]] inline MadeObserver& MadeObserverSlot() {
    static MadeObserver observer;
    return observer;
}

// `fill` makes `texture`'s pixels on first use (Texture2D / Cubemap::DeferPixels), timed for the
// observer.
template <class T>
void Defer(T& texture, std::function<void(T&)> fill) {
    texture.DeferPixels([fill = std::move(fill)](T& self) {
        const auto start = std::chrono::steady_clock::now();
        fill(self);
        if (const MadeObserver& observer = MadeObserverSlot())
            observer(self, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    });
}

// As MakeTexture, with the pixels from `make` (width * height of them) on first use.
[[nodiscard]] inline std::shared_ptr<Texture2D> MakeDeferredTexture(int width, int height,
                                                                    std::function<std::vector<Color32>()> make,
                                                                    const char* name, TextureWrapMode wrap) {
    auto tex = std::make_shared<Texture2D>(width, height, TextureFormat::RGBA32, true);
    tex->name = name;
    tex->wrapMode = wrap;
    tex->filterMode = FilterMode::Trilinear;
    Defer<Texture2D>(*tex, [make = std::move(make)](Texture2D& self) { self.SetPixels32(make()); });
    return tex;
}

}  // namespace squish::pixels
