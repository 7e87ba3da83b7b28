// A TrueType font baked into one 8-bit coverage atlas (stb_truetype), and the layout of text
// lines into quads. CPU only: the renderer uploads `pixels` once as a single-channel texture.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine.h"

namespace squish {

struct GlyphQuad {
    float x0, y0, x1, y1;  // px, y up, relative to the pen's baseline origin
    float u0, v0, u1, v1;  // atlas uv at (x0, y0) and (x1, y1); v = 0 at the atlas's first row
};

class FontAtlas {
public:
    static constexpr float kBakePixelHeight = 64.0f;  // glyphs are baked at this size and scaled
    static constexpr int kAtlasSize = 2048;           // px, square

    // Bakes the atlas's ranges (Latin, Greek, Cyrillic, punctuation and common symbols; see
    // font_atlas.cpp) from the TrueType file at `path`. The file is untrusted:
    // nothing (and `error` names the file and the reason) when it cannot be read, is damaged
    // (CheckFontForBaking) or does not bake.
    [[nodiscard]] static std::unique_ptr<FontAtlas> Load(const std::string& path, std::string* error = nullptr);
    // The same from the file's bytes; `name` stands for the file in `error`.
    [[nodiscard]] static std::unique_ptr<FontAtlas> FromBytes(std::span<const std::uint8_t> ttf,
                                                              const std::string& name, std::string* error = nullptr);

    [[nodiscard]] int width() const { return kAtlasSize; }
    [[nodiscard]] int height() const { return kAtlasSize; }
    // Coverage, row after row from the first row (v = 0).
    [[nodiscard]] const std::vector<std::uint8_t>& pixels() const { return pixels_; }

    // Font metrics at `pixelHeight` (px per em-height as stb_truetype scales it).
    [[nodiscard]] float Ascent(float pixelHeight) const { return ascent_ * pixelHeight / kBakePixelHeight; }
    [[nodiscard]] float Descent(float pixelHeight) const { return descent_ * pixelHeight / kBakePixelHeight; }
    [[nodiscard]] float LineHeight(float pixelHeight) const {
        return (ascent_ - descent_ + lineGap_) * pixelHeight / kBakePixelHeight;
    }
    // Advance width of a UTF-8 line at `pixelHeight`.
    [[nodiscard]] float MeasureLine(std::string_view utf8, float pixelHeight) const;
    // Appends one quad per visible glyph of the UTF-8 line, pen starting at `origin` (baseline,
    // px, y up). Characters outside the baked ranges or missing from the font show the
    // replacement sign U+FFFD (or '?' in a font without one). Returns the end pen x.
    float LayoutLine(std::string_view utf8, float pixelHeight, Vector2 origin, std::vector<GlyphQuad>& out) const;

private:
    struct Glyph {
        std::uint32_t codepoint = 0;
        float x0, y0, x1, y1;  // offsets from the pen at bake size, y down as stb gives them
        float u0, v0, u1, v1;
        float advance;
        bool valid = false;
    };
    // The glyph of `codepoint`, or the fallback; never none.
    [[nodiscard]] const Glyph* Find(std::uint32_t codepoint) const;
    [[nodiscard]] const Glyph* Lookup(std::uint32_t codepoint) const;  // none when not baked

    std::vector<std::uint8_t> pixels_;
    std::vector<Glyph> glyphs_;  // every baked glyph, by ascending codepoint
    size_t fallback_ = 0;        // index in glyphs_ of U+FFFD, else of '?' (ASCII is always baked)
    float ascent_ = 0.0f, descent_ = 0.0f, lineGap_ = 0.0f;  // at bake size
};

// Decodes one UTF-8 code point at `i` and advances `i`; malformed bytes give U+FFFD.
std::uint32_t NextCodepoint(std::string_view utf8, size_t& i);

}  // namespace squish
