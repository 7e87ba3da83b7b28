#include "frontend/gl/font_atlas.h"

#include <stb_rect_pack.h>
#include <stb_truetype.h>

#include <fstream>
#include <iterator>

namespace squish {

std::uint32_t NextCodepoint(std::string_view s, size_t& i) {
    const auto byte = [&](size_t k) { return static_cast<std::uint8_t>(s[k]); };
    const std::uint8_t c = byte(i);
    int extra = 0;
    std::uint32_t cp = 0;
    if (c < 0x80) {
        ++i;
        return c;
    } else if ((c & 0xE0) == 0xC0) {
        extra = 1;
        cp = c & 0x1Fu;
    } else if ((c & 0xF0) == 0xE0) {
        extra = 2;
        cp = c & 0x0Fu;
    } else if ((c & 0xF8) == 0xF0) {
        extra = 3;
        cp = c & 0x07u;
    } else {
        ++i;
        return 0xFFFD;
    }
    if (i + static_cast<size_t>(extra) >= s.size()) {
        i = s.size();
        return 0xFFFD;
    }
    for (int k = 1; k <= extra; ++k) {
        const std::uint8_t cc = byte(i + static_cast<size_t>(k));
        if ((cc & 0xC0) != 0x80) {
            i += static_cast<size_t>(k);
            return 0xFFFD;
        }
        cp = (cp << 6) | (cc & 0x3Fu);
    }
    i += static_cast<size_t>(extra) + 1;
    return cp;
}

std::unique_ptr<FontAtlas> FontAtlas::Load(const std::string& path, std::string* error) {
    auto fail = [&](const std::string& why) -> std::unique_ptr<FontAtlas> {
        if (error) *error = "font " + path + ": " + why;
        return nullptr;
    };
    std::ifstream in(path, std::ios::binary);
    if (!in) return fail("cannot be read");
    std::vector<unsigned char> ttf((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (ttf.size() < 12) return fail("is not a TrueType font");
    stbtt_fontinfo info;
    const int offset = stbtt_GetFontOffsetForIndex(ttf.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&info, ttf.data(), offset)) return fail("is not a TrueType font");

    auto atlas = std::unique_ptr<FontAtlas>(new FontAtlas());
    atlas->pixels_.assign(static_cast<size_t>(kAtlasSize) * kAtlasSize, 0);
    stbtt_pack_context pack;
    // Two pixels of padding keep the mip levels of neighbouring glyphs from bleeding together.
    if (!stbtt_PackBegin(&pack, atlas->pixels_.data(), kAtlasSize, kAtlasSize, 0, 4, nullptr))
        return fail("cannot start packing");
    stbtt_PackSetOversampling(&pack, 1, 1);
    stbtt_packedchar ascii[95];
    stbtt_packedchar latin[96];
    stbtt_pack_range ranges[2] = {};
    ranges[0].font_size = kBakePixelHeight;
    ranges[0].first_unicode_codepoint_in_range = 32;
    ranges[0].num_chars = 95;
    ranges[0].chardata_for_range = ascii;
    ranges[1].font_size = kBakePixelHeight;
    ranges[1].first_unicode_codepoint_in_range = 160;
    ranges[1].num_chars = 96;
    ranges[1].chardata_for_range = latin;
    const int packed = stbtt_PackFontRanges(&pack, ttf.data(), offset, ranges, 2);
    stbtt_PackEnd(&pack);
    if (!packed) return fail("glyphs do not fit the atlas");

    const float scale = stbtt_ScaleForPixelHeight(&info, kBakePixelHeight);
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    atlas->ascent_ = static_cast<float>(ascent) * scale;
    atlas->descent_ = static_cast<float>(descent) * scale;
    atlas->lineGap_ = static_cast<float>(gap) * scale;

    atlas->glyphs_.resize(256);
    auto take = [&](const stbtt_packedchar* chars, int first, int count) {
        for (int k = 0; k < count; ++k) {
            const stbtt_packedchar& pc = chars[k];
            Glyph& g = atlas->glyphs_[static_cast<size_t>(first + k)];
            g.x0 = pc.xoff;
            g.y0 = pc.yoff;
            g.x1 = pc.xoff2;
            g.y1 = pc.yoff2;
            g.u0 = static_cast<float>(pc.x0) / kAtlasSize;
            g.v0 = static_cast<float>(pc.y0) / kAtlasSize;
            g.u1 = static_cast<float>(pc.x1) / kAtlasSize;
            g.v1 = static_cast<float>(pc.y1) / kAtlasSize;
            g.advance = pc.xadvance;
            g.valid = true;
        }
    };
    take(ascii, 32, 95);
    take(latin, 160, 96);
    return atlas;
}

const FontAtlas::Glyph* FontAtlas::Find(std::uint32_t codepoint) const {
    if (codepoint < glyphs_.size() && glyphs_[codepoint].valid) return &glyphs_[codepoint];
    if (codepoint == 0x2019 || codepoint == 0x2018) return &glyphs_['\''];  // typographic quotes
    return &glyphs_['?'];
}

float FontAtlas::MeasureLine(std::string_view utf8, float pixelHeight) const {
    const float s = pixelHeight / kBakePixelHeight;
    float x = 0.0f;
    for (size_t i = 0; i < utf8.size();) x += Find(NextCodepoint(utf8, i))->advance * s;
    return x;
}

float FontAtlas::LayoutLine(std::string_view utf8, float pixelHeight, Vector2 origin,
                            std::vector<GlyphQuad>& out) const {
    const float s = pixelHeight / kBakePixelHeight;
    float x = origin.x;
    for (size_t i = 0; i < utf8.size();) {
        const Glyph& g = *Find(NextCodepoint(utf8, i));
        if (g.x1 > g.x0 && g.y1 > g.y0)
            out.push_back(
                {x + g.x0 * s, origin.y - g.y1 * s, x + g.x1 * s, origin.y - g.y0 * s, g.u0, g.v1, g.u1, g.v0});
        x += g.advance * s;
    }
    return x;
}

}  // namespace squish
