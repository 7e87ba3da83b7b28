// Textures (2-D images and cubemaps) and sprites cut from them. Pixel rows run from the bottom
// (y = 0) up, as on the screen and in GL. The renderer uploads a texture when `version` changes;
// Apply() bumps it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/base/geometry.h"
#include "platform/base/math.h"

namespace squish {

enum class TextureFormat {
    RGBA32,     // 8 bits per channel
    RGB24,      // 8 bits per channel, alpha always 1
    RGBAFloat,  // 32-bit float per channel
};
enum class FilterMode { Point, Bilinear, Trilinear };
enum class TextureWrapMode { Repeat, Clamp };

// Common part of every texture kind; held by std::shared_ptr.
class Texture {
public:
    virtual ~Texture() = default;

    std::string name;
    FilterMode filterMode = FilterMode::Bilinear;
    TextureWrapMode wrapMode = TextureWrapMode::Repeat;

    [[nodiscard]] int width() const { return width_; }    // px
    [[nodiscard]] int height() const { return height_; }  // px
    // Bumped by Apply(); the renderer re-uploads on a change.
    [[nodiscard]] std::uint64_t version() const { return version_; }
    void Apply() { ++version_; }

    // True while the pixels are still to be made (DeferPixels of Texture2D and Cubemap).
    [[nodiscard]] bool pixelsDeferred() const { return static_cast<bool>(pendingFill_); }

protected:
    Texture(int width, int height) : width_(width), height_(height) {}
    // Runs a deferred fill, once, before the pixels are first read or written.
    void EnsurePixels() const {
        if (pendingFill_) RunPendingFill();
    }
    void DeferFill(std::function<void(Texture&)> fill) { pendingFill_ = std::move(fill); }

    int width_ = 0;
    int height_ = 0;
    std::uint64_t version_ = 1;

private:
    void RunPendingFill() const;
    // Pixels made on first use; mutable because the first read, a const call, makes them.
    mutable std::function<void(Texture&)> pendingFill_;
};

class Texture2D : public Texture {
public:
    // New pixels are opaque black (RGB24) or transparent black (others), like a fresh image.
    Texture2D(int width, int height, TextureFormat format = TextureFormat::RGBA32, bool mipChain = true);

    [[nodiscard]] TextureFormat format() const { return format_; }
    [[nodiscard]] bool mipChain() const { return mipChain_; }

    // Pixels made on first use, for pictures a scene may never show: `fill` writes them (with
    // SetPixels32 and the like) when the pixels are first read or written: the renderer's upload,
    // GetPixel, SetPixel. The fill leaves `version` as it was: its pixels are the texture's first,
    // not a change. Game thread only, like the rest of the engine.
    void DeferPixels(std::function<void(Texture2D&)> fill) {
        DeferFill([fill = std::move(fill)](Texture& self) { fill(static_cast<Texture2D&>(self)); });
    }

    // The pixels are data, not colours (a normal map): the renderer samples them as they are,
    // without decoding sRGB.
    bool linear = false;
    // Tangent-space relief that belongs to this picture (a body texture's bumps, grooves or
    // flakes), x and y in red and green around 0.5, z in blue; `linear`. Drawn with the picture
    // wherever a material shows it as its main texture and names no "_BumpMap" of its own.
    std::shared_ptr<Texture2D> normalMap;

    // Pixel (x, y), coordinates clamped to the image.
    [[nodiscard]] Color GetPixel(int x, int y) const;
    // Bilinear sample at texture coordinates (u, v) in 0..1 (0, 0 = lower left corner), pixel
    // centres at ((x + 0.5) / width, (y + 0.5) / height); outside 0..1 by `wrapMode`.
    [[nodiscard]] Color GetPixelBilinear(float u, float v) const;
    // Writes are ignored outside the image. Channels are clamped to 0..1 in 8-bit formats.
    void SetPixel(int x, int y, Color color);
    // Row by row from the bottom; the span must hold width * height colours.
    void SetPixels(std::span<const Color> colors);
    void SetPixels32(std::span<const Color32> colors);
    [[nodiscard]] std::vector<Color> GetPixels() const;
    // Raw storage for the uploader: one of these is non-empty, by format.
    [[nodiscard]] std::span<const Color32> pixels32() const {
        EnsurePixels();
        return pixels32_;
    }
    [[nodiscard]] std::span<const Color> pixelsFloat() const {
        EnsurePixels();
        return pixelsFloat_;
    }

    // Copies the screen rectangle `source` (px, origin lower left) into this image with its
    // lower left corner at (destX, destY). Pixels outside the screen or outside the image are
    // left alone. False, with an error line, when no front end provides screen pixels.
    bool ReadPixels(Rect source, int destX, int destY);

private:
    [[nodiscard]] int Index(int x, int y) const { return y * width_ + x; }
    TextureFormat format_;
    bool mipChain_;
    std::vector<Color32> pixels32_;   // RGBA32 / RGB24
    std::vector<Color> pixelsFloat_;  // RGBAFloat
};

enum class CubemapFace { PositiveX, NegativeX, PositiveY, NegativeY, PositiveZ, NegativeZ };

// Six square faces of `size` x `size` RGBA pixels (a reflection environment, "_Cube").
class Cubemap : public Texture {
public:
    explicit Cubemap(int size);
    [[nodiscard]] int size() const { return width_; }
    // Faces made on first use, as Texture2D::DeferPixels.
    void DeferPixels(std::function<void(Cubemap&)> fill) {
        DeferFill([fill = std::move(fill)](Texture& self) { fill(static_cast<Cubemap&>(self)); });
    }
    [[nodiscard]] Color GetPixel(CubemapFace face, int x, int y) const;  // clamped
    void SetPixel(CubemapFace face, int x, int y, Color color);          // ignored outside
    // The colour seen along `direction` (any length but zero), bilinear within the face it points
    // into, with the face orientation the GL renderer samples ("_Cube"): for the pictures the
    // game draws on the CPU in the renderer's look. A zero direction gives the +z face's corner.
    [[nodiscard]] Color Sample(Vector3 direction) const;
    [[nodiscard]] std::span<const Color32> facePixels(CubemapFace face) const;

private:
    std::vector<Color32> pixels_;  // face after face, each row by row from the bottom
};

// A picture cut from a texture: `rect` in texture pixels, `pivot` normalised within the rect
// ((0.5, 0.5) = centre), `pixelsPerUnit` texture pixels per world unit.
class Sprite {
public:
    std::string name;
    std::shared_ptr<Texture2D> texture;
    Rect rect;
    Vector2 pivot{0.5f, 0.5f};
    float pixelsPerUnit = 100.0f;

    [[nodiscard]] static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture2D> texture, Rect rect,
                                                        Vector2 pivot = {0.5f, 0.5f}, float pixelsPerUnit = 100.0f);
    // World size of the picture: rect size / pixelsPerUnit.
    [[nodiscard]] Vector2 worldSize() const { return {rect.width / pixelsPerUnit, rect.height / pixelsPerUnit}; }
};

// The front end hands screen pixels to ReadPixels through this: it reads the rectangle
// (x, y, width, height) of the last rendered frame (origin lower left) into `out`, row by row
// from the bottom, width * height entries, and returns false when it cannot. ReadPixels only asks
// for rectangles that lie on the engine's screen.
using ScreenPixelReader = std::function<bool(int x, int y, int width, int height, std::span<Color32> out)>;
void SetScreenPixelReader(ScreenPixelReader reader);  // empty: no screen (headless)
[[nodiscard]] bool HasScreenPixelReader();

}  // namespace squish
