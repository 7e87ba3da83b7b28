/*
 * Builds a PNG in memory as one string and supplies the folder and name to save it under.
 * EncodePng lays the pixels out in rows, wraps them in a zlib stream, and passes header and stream
 * to Chunk, which adds length and checksum. Put32 writes the four-byte numbers high byte first,
 * whereas the two-byte block lengths inside the stream go low byte first.
 */
#include "shell/picture_slime_png.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>

namespace squish {

namespace {

std::uint32_t Crc(const std::string& bytes, size_t from) {
    static const std::array<std::uint32_t, 256> kTable = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            // Works out the remainder of one byte value bit by bit under the reflected CRC-32
            // polynomial, so the loop over the data needs one lookup per byte.
            for (int k = 0; k < 8; ++k) c = (c & 1u) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    std::uint32_t c = 0xFFFFFFFFu;
    for (size_t i = from; i < bytes.size(); ++i)
        c = kTable[(c ^ static_cast<std::uint8_t>(bytes[i])) & 0xFFu] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

// Most significant byte first: 258 becomes 0, 0, 1, 2.
void Put32(std::string& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>((v >> shift) & 0xFFu));
}

void Chunk(std::string& out, const char* type, const std::string& data) {
    Put32(out, static_cast<std::uint32_t>(data.size()));
    // Marks where the type field begins, since the checksum covers type and data but not the
    // length.
    const size_t start = out.size();
    out.append(type, 4);
    out += data;
    Put32(out, Crc(out, start));
}

bool Absolute(const char* path) { return path && path[0] == '/'; }

}  // namespace

std::string EncodePng(const Texture2D& image) {
    const int w = image.width(), h = image.height();
    std::string raw;
    // A row takes 3 bytes per pixel plus one filter byte: 2 x 2 pixels need 2 * 7 = 14.
    raw.reserve(static_cast<size_t>(h) * (static_cast<size_t>(w) * 3 + 1));
    for (int y = h - 1; y >= 0; --y) {
        raw.push_back(0);  // filter: none
        for (int x = 0; x < w; ++x) {
            const Color c = image.GetPixel(x, y);
            for (float v : {c.r, c.g, c.b})
                raw.push_back(static_cast<char>(static_cast<std::uint8_t>(v * 255.0f + 0.5f)));
        }
    }
    // zlib: header, stored blocks of at most 65535 bytes, Adler-32 of the raw bytes.
    std::string z = {'\x78', '\x01'};
    constexpr size_t kBlock = 65535;
    // 70000 raw bytes give blocks of 65535 and 4465, the second flagged as last. The at == 0 case
    // still gives an empty image one final block.
    for (size_t at = 0; at < raw.size() || at == 0; at += kBlock) {
        const size_t n = std::min(kBlock, raw.size() - at);
        z.push_back(at + n >= raw.size() ? 1 : 0);
        z.push_back(static_cast<char>(n & 0xFFu));
        z.push_back(static_cast<char>(n >> 8));
        // The format wants the length repeated as its complement, so a reader can check it.
        z.push_back(static_cast<char>(~n & 0xFFu));
        z.push_back(static_cast<char>((~n >> 8) & 0xFFu));
        z.append(raw, at, n);
        if (raw.empty()) break;
    }
    std::uint32_t a = 1, b = 0;
    for (char ch : raw) {
        a = (a + static_cast<std::uint8_t>(ch)) % 65521u;
        b = (b + a) % 65521u;
    }
    Put32(z, (b << 16) | a);

    std::string out = "\x89PNG\r\n\x1a\n";
    std::string header;
    Put32(header, static_cast<std::uint32_t>(w));
    Put32(header, static_cast<std::uint32_t>(h));
    // Built from a character list because a plain literal would end at its first zero byte.
    header += std::string{'\x08', '\x02', '\x00', '\x00', '\x00'};  // 8 bits, RGB, deflate, no filter set, no interlace
    Chunk(out, "IHDR", header);
    Chunk(out, "IDAT", z);
    Chunk(out, "IEND", {});
    return out;
}

std::string PicturesFolder() {
    if (const char* pictures = std::getenv("XDG_PICTURES_DIR"); Absolute(pictures)) return pictures;
    if (const char* home = std::getenv("HOME"); Absolute(home)) return std::string(home) + "/Pictures";
    return {};
}

std::string CaptureFileName(std::time_t when) {
    std::tm local{};
    localtime_r(&when, &local);
    char name[40];
    std::strftime(name, sizeof name, "squish-%Y%m%d-%H%M%S.png", &local);
    return name;
}

}  // namespace squish
