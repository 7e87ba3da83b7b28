/*
 * Keeps the CPU-side pixels of 2-D textures and cubemaps, converts between float colours and
 * bytes, samples them, and cuts sprites from them. A texture may carry a deferred fill, so pixel
 * access goes through EnsurePixels first, which runs the fill on the first touch. Writes change
 * storage without touching the version, so a caller finishes a batch of them with Apply() for the
 * renderer to notice. Screen capture goes through one reader function shared by the whole program,
 * which has to be installed before ReadPixels can succeed.
 */
#include "platform/render/texture.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "platform/base/log.h"
#include "platform/core/engine.h"

namespace squish {

namespace {

// Rounds to the nearest byte, so 0.5 gives 127.5 and then 128. A byte that went through FromBytes
// comes back unchanged.
std::uint8_t ToByte(float c) {
    float clamped = c < 0.0f ? 0.0f : (c > 1.0f ? 1.0f : c);
    return static_cast<std::uint8_t>(std::lround(clamped * 255.0f));
}

Color FromBytes(Color32 c) {
    return {static_cast<float>(c.r) / 255.0f, static_cast<float>(c.g) / 255.0f, static_cast<float>(c.b) / 255.0f,
            static_cast<float>(c.a) / 255.0f};
}

Color32 ToBytes(Color c, bool opaque) {
    return {ToByte(c.r), ToByte(c.g), ToByte(c.b), opaque ? std::uint8_t{255} : ToByte(c.a)};
}

int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }

// Pixel index along one axis for a texel coordinate, by wrap mode.
int Wrap(int i, int size, TextureWrapMode mode) {
    if (mode == TextureWrapMode::Clamp) return Clamp(i, 0, size - 1);
    // The remainder takes the sign of i in C++, so -1 with size 4 gives -1 here and 3 after the
    // size is added.
    int m = i % size;
    return m < 0 ? m + size : m;
}

// A function-local static, built on first use and empty until SetScreenPixelReader fills it.
ScreenPixelReader& Reader() {
    static ScreenPixelReader reader;
    return reader;
}

}  // namespace

// Const because the first access may be a read through a const texture; the fill itself needs a
// mutable one, hence the cast below.
void Texture::RunPendingFill() const {
    // Taken out first: the fill's own writes must not run it again.
    auto fill = std::move(pendingFill_);
    // A moved-from std::function has an unspecified state, so it is cleared explicitly;
    // EnsurePixels and pixelsDeferred() both test it.
    pendingFill_ = nullptr;
    auto& self = const_cast<Texture&>(*this);
    const std::uint64_t version = version_;
    fill(self);
    // Undoes any Apply() the fill made.
    self.version_ = version;
}

// =============================================================================================
// Texture2D
// =============================================================================================

Texture2D::Texture2D(int width, int height, TextureFormat format, bool mipChain)
    : Texture(width, height), format_(format), mipChain_(mipChain) {
    assert(width > 0 && height > 0 && "Texture2D: width and height must be at least 1");
    const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
    // Exactly one of the two vectors is filled and the other stays empty for good. The other
    // methods tell the storage kind by pixelsFloat_.empty(), which works because the count is at
    // least 1.
    if (format == TextureFormat::RGBAFloat)
        pixelsFloat_.assign(count, Color{0, 0, 0, 0});
    else
        pixels32_.assign(count, Color32{0, 0, 0, format == TextureFormat::RGB24 ? std::uint8_t{255} : std::uint8_t{0}});
}

Color Texture2D::GetPixel(int x, int y) const {
    EnsurePixels();
    const int i = Index(Clamp(x, 0, width_ - 1), Clamp(y, 0, height_ - 1));
    return pixelsFloat_.empty() ? FromBytes(pixels32_[static_cast<size_t>(i)]) : pixelsFloat_[static_cast<size_t>(i)];
}

Color Texture2D::GetPixelBilinear(float u, float v) const {
    // Texel space with pixel centres on the half integers.
    const float fx = u * static_cast<float>(width_) - 0.5f;
    const float fy = v * static_cast<float>(height_) - 0.5f;
    const float x0f = std::floor(fx), y0f = std::floor(fy);
    const float ax = fx - x0f, ay = fy - y0f;
    const int x0 = static_cast<int>(x0f), y0 = static_cast<int>(y0f);
    // Both neighbours are wrapped separately, since x0 can be -1 and x0 + 1 can equal the width.
    const int xa = Wrap(x0, width_, wrapMode), xb = Wrap(x0 + 1, width_, wrapMode);
    const int ya = Wrap(y0, height_, wrapMode), yb = Wrap(y0 + 1, height_, wrapMode);
    const Color c00 = GetPixel(xa, ya), c10 = GetPixel(xb, ya);
    const Color c01 = GetPixel(xa, yb), c11 = GetPixel(xb, yb);
    auto lerp = [](float p, float q, float t) { return p + (q - p) * t; };
    auto mix = [&](float p00, float p10, float p01, float p11) {
        // Blends along x in the two rows first, then between the rows along y.
        return lerp(lerp(p00, p10, ax), lerp(p01, p11, ax), ay);
    };
    return {mix(c00.r, c10.r, c01.r, c11.r), mix(c00.g, c10.g, c01.g, c11.g), mix(c00.b, c10.b, c01.b, c11.b),
            mix(c00.a, c10.a, c01.a, c11.a)};
}

void Texture2D::SetPixel(int x, int y, Color color) {
    // The fill must run before the write, or it would later overwrite this pixel. It runs even
    // when the write turns out to lie outside.
    EnsurePixels();
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    const auto i = static_cast<size_t>(Index(x, y));
    if (pixelsFloat_.empty())
        pixels32_[i] = ToBytes(color, format_ == TextureFormat::RGB24);
    else
        pixelsFloat_[i] = color;
}

void Texture2D::SetPixels(std::span<const Color> colors) {
    EnsurePixels();
    assert(colors.size() == static_cast<size_t>(width_) * static_cast<size_t>(height_) &&
           "SetPixels: give width * height colours");
    if (!pixelsFloat_.empty()) {
        std::copy(colors.begin(), colors.end(), pixelsFloat_.begin());
        return;
    }
    // RGB24 shares the four-channel byte storage, so each write path forces alpha to 255 to keep
    // the format opaque.
    const bool opaque = format_ == TextureFormat::RGB24;
    for (size_t i = 0; i < colors.size(); ++i) pixels32_[i] = ToBytes(colors[i], opaque);
}

void Texture2D::SetPixels32(std::span<const Color32> colors) {
    EnsurePixels();
    assert(colors.size() == static_cast<size_t>(width_) * static_cast<size_t>(height_) &&
           "SetPixels32: give width * height colours");
    if (!pixelsFloat_.empty()) {
        for (size_t i = 0; i < colors.size(); ++i) pixelsFloat_[i] = FromBytes(colors[i]);
        return;
    }
    std::copy(colors.begin(), colors.end(), pixels32_.begin());
    if (format_ == TextureFormat::RGB24)
        for (Color32& c : pixels32_) c.a = 255;
}

std::vector<Color> Texture2D::GetPixels() const {
    EnsurePixels();
    if (!pixelsFloat_.empty()) return pixelsFloat_;
    std::vector<Color> out(pixels32_.size());
    for (size_t i = 0; i < out.size(); ++i) out[i] = FromBytes(pixels32_[i]);
    return out;
}

bool Texture2D::ReadPixels(Rect source, int destX, int destY) {
    // Making deferred pixels first keeps a later fill from erasing the copied area, and gives the
    // untouched pixels their proper content.
    EnsurePixels();
    ScreenPixelReader& reader = Reader();
    if (!reader) {
        Log::Error("ReadPixels: no screen to read from (headless); texture \"" + name + "\" left unchanged");
        return false;
    }
    // Only the part of the rectangle that is on the screen and lands inside the image is read.
    int x0 = static_cast<int>(source.x), y0 = static_cast<int>(source.y);
    int x1 = x0 + static_cast<int>(source.width), y1 = y0 + static_cast<int>(source.height);
    if (Engine::HasCurrent()) {
        const Screen& screen = Engine::Current().screen;
        x1 = std::min(x1, screen.width);
        y1 = std::min(y1, screen.height);
    }
    // x0 + (width_ - destX) is the source column that would land just past the image's right edge;
    // the next line does the same for the top.
    x1 = std::min(x1, x0 + (width_ - destX));
    y1 = std::min(y1, y0 + (height_ - destY));
    // The start moves right past the screen's left edge and past columns that would land left of
    // the image. With x0 = 20 and destX = -5 it becomes 25, which lands in column 0.
    const int sx = std::max({x0, 0, x0 - destX});
    const int sy = std::max({y0, 0, y0 - destY});
    // No overlap counts as success: there is nothing to copy, and the reader is not called with an
    // empty rectangle.
    if (sx >= x1 || sy >= y1) return true;
    const int w = x1 - sx, h = y1 - sy;
    // The reader fills a scratch buffer, so a failed read leaves the texture's own pixels as they
    // were.
    std::vector<Color32> scratch(static_cast<size_t>(w) * static_cast<size_t>(h));
    if (!reader(sx, sy, w, h, scratch)) {
        Log::Error("ReadPixels: the screen could not be read; texture \"" + name + "\" left unchanged");
        return false;
    }
    const bool opaque = format_ == TextureFormat::RGB24;
    for (int row = 0; row < h; ++row)
        for (int col = 0; col < w; ++col) {
            Color32 c = scratch[static_cast<size_t>(row * w + col)];
            if (opaque) c.a = 255;
            // sx - x0 is the number of columns cut off at the left. With x0 = -10 and destX = 0,
            // reading starts at screen column 0 and lands in column 10, so the picture keeps its
            // place.
            const int tx = destX + (sx - x0) + col, ty = destY + (sy - y0) + row;
            const auto i = static_cast<size_t>(Index(tx, ty));
            if (pixelsFloat_.empty())
                pixels32_[i] = c;
            else
                pixelsFloat_[i] = FromBytes(c);
        }
    return true;
}

void SetScreenPixelReader(ScreenPixelReader reader) { Reader() = std::move(reader); }
bool HasScreenPixelReader() { return static_cast<bool>(Reader()); }

// =============================================================================================
// Cubemap, Sprite
// =============================================================================================

Cubemap::Cubemap(int size) : Texture(size, size) {
    assert(size > 0 && "Cubemap: size must be at least 1");
    pixels_.assign(static_cast<size_t>(size) * static_cast<size_t>(size) * 6, Color32{0, 0, 0, 255});
    // Set for users of the field; GetPixel and Sample clamp at the face edges without looking at
    // it.
    wrapMode = TextureWrapMode::Clamp;
}

Color Cubemap::GetPixel(CubemapFace face, int x, int y) const {
    EnsurePixels();
    const int n = width_;
    // Offset of the face, then the row, then the column: with n = 4, NegativeX (1), x = 2 and y =
    // 1 give 16 + 4 + 2 = 22.
    const size_t i = static_cast<size_t>(static_cast<int>(face) * n * n + Clamp(y, 0, n - 1) * n + Clamp(x, 0, n - 1));
    return FromBytes(pixels_[i]);
}

// The axis with the largest magnitude picks the face, and dividing the other two components by it
// brings sc and tc into -1..1, whatever the vector's length. Ties go to x before y before z. The
// tests against zero leave the last branch to a zero vector and prevent a division by zero.
Color Cubemap::Sample(Vector3 d) const {
    const float ax = std::fabs(d.x), ay = std::fabs(d.y), az = std::fabs(d.z);
    CubemapFace face;
    float sc = 0.0f, tc = 0.0f;
    if (ax >= ay && ax >= az && ax > 0.0f) {
        face = d.x > 0.0f ? CubemapFace::PositiveX : CubemapFace::NegativeX;
        // The signs set each face's orientation and must change together with the layout the faces
        // are filled in. On the x and z faces tc falls as d.y rises, so row 0 lies towards +y.
        sc = (d.x > 0.0f ? -d.z : d.z) / ax;
        tc = -d.y / ax;
    } else if (ay >= az && ay > 0.0f) {
        face = d.y > 0.0f ? CubemapFace::PositiveY : CubemapFace::NegativeY;
        sc = d.x / ay;
        tc = (d.y > 0.0f ? d.z : -d.z) / ay;
    } else if (az > 0.0f) {
        face = d.z > 0.0f ? CubemapFace::PositiveZ : CubemapFace::NegativeZ;
        sc = (d.z > 0.0f ? d.x : -d.x) / az;
        tc = -d.y / az;
    } else {
        return GetPixel(CubemapFace::PositiveZ, 0, 0);
    }
    const float size = static_cast<float>(width_);
    // Maps -1..1 to texels with centres on the half integers: for size 4, direction (2, 0, -1)
    // gives sc = 0.5 and fx = 2.5, halfway between columns 2 and 3.
    const float fx = (sc + 1.0f) * 0.5f * size - 0.5f, fy = (tc + 1.0f) * 0.5f * size - 0.5f;
    const int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
    const float tx = fx - static_cast<float>(x0), ty = fy - static_cast<float>(y0);
    const auto mix = [](Color a, Color b, float t) {
        return Color{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
    };
    // Neighbours may be -1 or size; GetPixel clamps them, so an edge texel repeats instead of
    // blending into the adjoining face.
    const Color bottom = mix(GetPixel(face, x0, y0), GetPixel(face, x0 + 1, y0), tx);
    const Color top = mix(GetPixel(face, x0, y0 + 1), GetPixel(face, x0 + 1, y0 + 1), tx);
    return mix(bottom, top, ty);
}

void Cubemap::SetPixel(CubemapFace face, int x, int y, Color color) {
    EnsurePixels();
    const int n = width_;
    if (x < 0 || y < 0 || x >= n || y >= n) return;
    pixels_[static_cast<size_t>(static_cast<int>(face) * n * n + y * n + x)] = ToBytes(color, false);
}

std::span<const Color32> Cubemap::facePixels(CubemapFace face) const {
    EnsurePixels();
    const size_t n = static_cast<size_t>(width_) * static_cast<size_t>(width_);
    // A view into the cubemap's own storage, not a copy, so it must not outlive the cubemap.
    return std::span<const Color32>(pixels_).subspan(static_cast<size_t>(face) * n, n);
}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture2D> texture, Rect rect, Vector2 pivot,
                                       float pixelsPerUnit) {
    auto s = std::make_shared<Sprite>();
    // The name is copied before the pointer is moved away on the next line.
    if (texture) s->name = texture->name;
    s->texture = std::move(texture);
    s->rect = rect;
    s->pivot = pivot;
    s->pixelsPerUnit = pixelsPerUnit;
    return s;
}

}  // namespace squish
