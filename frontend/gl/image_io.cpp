// Reading framebuffers back and writing PNG files (zlib where the build has it, else stb_image_write).
#include <stb_image_write.h>

#include <algorithm>
#include <span>
#include <string>
#include <vector>

#if defined(SQUISH_HAS_ZLIB)
#include <zlib.h>
#endif

#include "frontend/gl/render_host.h"
#include "platform/engine.h"
#include "platform/storage.h"

namespace squish {

#if defined(SQUISH_HAS_ZLIB)
namespace {

// Appends the four bytes most significant first, the order PNG uses for its numbers whatever the
// processor's own: 1280 (0x00000500) becomes 00 00 05 00.
void PutU32(std::string& out, std::uint32_t v) {
    const char b[4] = {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
                       static_cast<char>(v)};
    out.append(b, 4);
}

// A chunk is length, type, data and CRC. The length counts the data alone, while the CRC runs over
// type and data together, hence `at` is taken after the length is written and 4 is added to the
// size. With no data, as for IEND, the CRC covers just the four type letters.
void PutChunk(std::string& out, const char type[4], const std::uint8_t* data, size_t size) {
    PutU32(out, static_cast<std::uint32_t>(size));
    const size_t at = out.size();
    out.append(type, 4);
    out.append(reinterpret_cast<const char*>(data), size);
    const uLong crc = crc32(0L, reinterpret_cast<const Bytef*>(out.data() + at), static_cast<uInt>(size + 4));
    PutU32(out, static_cast<std::uint32_t>(crc));
}

// A PNG of `image` at zlib's fastest level, each row with the "up" filter (the difference to
// the row above, which turns the game's smooth gradients into runs of small numbers): about a
// quarter of the time of stb's encoder, for files of about the same size. Screenshots are read
// once.
bool EncodePngFast(const RgbaImage& image, std::string& out) {
    const size_t row = static_cast<size_t>(image.width) * 4;
    // One byte more per row than the pixels need, for the filter number that PNG puts in front of
    // each row.
    std::vector<std::uint8_t> filtered((row + 1) * static_cast<size_t>(image.height));
    for (int y = 0; y < image.height; ++y) {
        std::uint8_t* dst = filtered.data() + static_cast<size_t>(y) * (row + 1);
        const std::uint8_t* src = image.rgba.data() + static_cast<size_t>(y) * row;
        dst[0] = y == 0 ? 0 : 2;  // none for the first row, "up" for the rest
        if (y == 0) {
            std::copy(src, src + row, dst + 1);
        } else {
            const std::uint8_t* above = src - row;
            // The difference wraps modulo 256 and the decoder's addition wraps back: 200 under 250
            // is stored as 206, and 250 + 206 = 456 gives 200 again.
            for (size_t i = 0; i < row; ++i) dst[1 + i] = static_cast<std::uint8_t>(src[i] - above[i]);
        }
    }
    // The bound is zlib's worst case, so incompressible pixels still fit. compress2 then
    // overwrites `packedSize` with the real length, while `packed` keeps its full size; the IDAT
    // chunk must therefore be given `packedSize`.
    uLongf packedSize = compressBound(static_cast<uLong>(filtered.size()));
    std::vector<std::uint8_t> packed(packedSize);
    if (compress2(packed.data(), &packedSize, filtered.data(), static_cast<uLong>(filtered.size()), 1) != Z_OK)
        return false;
    static constexpr char kSignature[8] = {'\x89', 'P', 'N', 'G', '\r', '\n', '\x1a', '\n'};
    out.assign(kSignature, 8);
    // Zeroed because the last three bytes are never set below: 0 stands for deflate, the standard
    // filter set and no interlacing.
    std::uint8_t header[13] = {};
    for (int i = 0; i < 4; ++i) {
        header[i] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(image.width) >> (24 - 8 * i));
        header[4 + i] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(image.height) >> (24 - 8 * i));
    }
    header[8] = 8;  // bits a channel
    header[9] = 6;  // RGBA
    PutChunk(out, "IHDR", header, sizeof header);
    PutChunk(out, "IDAT", packed.data(), packedSize);
    PutChunk(out, "IEND", nullptr, 0);
    return true;
}

}  // namespace
#endif

// Resizes `out` before reading, so after a GL error it has the new size but no usable picture. The
// framebuffer stays bound for reading afterwards, and the pack row length must be 0 on entry.
bool ReadFramebufferPixels(GLuint framebuffer, int width, int height, RgbaImage& out) {
    if (width <= 0 || height <= 0) {
        Log::Error("read pixels: the framebuffer is empty");
        return false;
    }
    out.width = width;
    out.height = height;
    out.rgba.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, out.rgba.data());
    if (!gl::CheckErrors("glReadPixels")) return false;
    // GL's rows run bottom-up; pictures run top-down.
    const size_t row = static_cast<size_t>(width) * 4;
    // Swapping stops at half the height, or each pair would be swapped back. With 5 rows, 0 and 4
    // change places, then 1 and 3, and row 2 stays.
    for (int y = 0; y < height / 2; ++y) {
        std::uint8_t* a = out.rgba.data() + static_cast<size_t>(y) * row;
        std::uint8_t* b = out.rgba.data() + static_cast<size_t>(height - 1 - y) * row;
        for (size_t i = 0; i < row; ++i) std::swap(a[i], b[i]);
    }
    return true;
}

bool RenderHost::ReadPixels(RgbaImage& out) { return ReadFramebufferPixels(ResolveForRead(), width(), height(), out); }

// The reader keeps a reference to `host`, which must outlive this object; the destructor takes the
// reader away again.
ScreenReaderInstall::ScreenReaderInstall(RenderHost& host) {
    SetScreenPixelReader([&host](int x, int y, int w, int h, std::span<Color32> out) {
        // The signs are tested first, since a negative size cast to size_t would become huge and
        // spoil the comparison.
        if (w <= 0 || h <= 0 || out.size() < static_cast<size_t>(w) * static_cast<size_t>(h)) return false;
        // Only the part that lies on the screen is read; the rest of `out` stays as it was.
        const int x0 = std::max(x, 0), y0 = std::max(y, 0);
        const int x1 = std::min(x + w, host.width()), y1 = std::min(y + h, host.height());
        // A rectangle wholly off the screen is a success that leaves `out` untouched.
        if (x0 >= x1 || y0 >= y1) return true;
        glBindFramebuffer(GL_READ_FRAMEBUFFER, host.ResolveForRead());
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        // Rows in `out` are `w` pixels apart even when fewer are read, so GL has to step by `w`.
        // For x = -2, y = -1, w = 10 the first pixel lands at 1 * 10 + 2 = 12.
        glPixelStorei(GL_PACK_ROW_LENGTH, w);
        Color32* first =
            out.data() + static_cast<size_t>(y0 - y) * static_cast<size_t>(w) + static_cast<size_t>(x0 - x);
        glReadPixels(x0, y0, x1 - x0, y1 - y0, GL_RGBA, GL_UNSIGNED_BYTE, first);
        // The row length is context state: left at `w`, it would skew the rows of a later
        // ReadFramebufferPixels, which does not set it.
        glPixelStorei(GL_PACK_ROW_LENGTH, 0);
        // GL_FRAMEBUFFER binds both targets, so drawing and reading go back to the host's draw
        // framebuffer.
        glBindFramebuffer(GL_FRAMEBUFFER, host.drawFramebuffer());
        return gl::CheckErrors("screen read");
    });
}

ScreenReaderInstall::~ScreenReaderInstall() { SetScreenPixelReader({}); }

bool WritePng(const std::string& path, const RgbaImage& image) {
    // Both encoders walk the pixels by width and height alone, so the buffer must have exactly
    // that size before either runs.
    if (image.width <= 0 || image.height <= 0 ||
        image.rgba.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4) {
        Log::Error("cannot write the picture " + path + ": the image is empty");
        return false;
    }
#if defined(SQUISH_HAS_ZLIB)
    std::string bytes;
    if (!EncodePngFast(image, bytes)) {
        Log::Error("cannot write the picture " + path + ": PNG encoding failed");
        return false;
    }
    return WriteTextFile(path, bytes);
#else
    std::string bytes;
    // stb hands over the file in pieces, which are appended in order. The lambda captures nothing
    // because it must convert to a plain function pointer; the string travels as `context`.
    auto append = [](void* context, void* data, int size) {
        static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<size_t>(size));
    };
    if (!stbi_write_png_to_func(append, &bytes, image.width, image.height, 4, image.rgba.data(), image.width * 4)) {
        Log::Error("cannot write the picture " + path + ": PNG encoding failed");
        return false;
    }
    return WriteTextFile(path, bytes);
#endif
}

}  // namespace squish
