#include "frontend/gl/font_atlas.h"

#include <stb_rect_pack.h>
#include <stb_truetype.h>

#include <algorithm>
#include <cstdio>
#include <fstream>

#include "frontend/gl/font_check.h"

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

namespace {

// What the atlas bakes: the scripts and signs a player's slime names are likely to use, as far
// as the interface font covers them (Latin with its extensions, Greek, Cyrillic, punctuation,
// currency, arrows, shapes and the everyday symbols and dingbats: hearts, stars, notes). Every
// other character, and every one the font has no glyph for, shows the replacement sign U+FFFD.
constexpr CodepointRange kBakedRanges[] = {
    {0x20, 95},       // printable ASCII
    {0xA0, 0x1B0},    // Latin-1, Latin Extended-A and -B
    {0x370, 0x90},    // Greek
    {0x400, 0x100},   // Cyrillic
    {0x1E00, 0x100},  // Latin Extended Additional (Vietnamese)
    {0x2010, 0x38},   // dashes, quotes, bullets, ellipsis
    {0x20A0, 0x20},   // currency signs
    {0x2190, 0x10},   // arrows
    {0x25A0, 0x60},   // geometric shapes
    {0x2600, 0x70},   // everyday symbols: weather, stars, hearts, notes
    {0x2700, 0xC0},   // dingbats
    {0xFFFD, 1},      // the replacement sign
};
constexpr int kBakedCount = [] {
    int n = 0;
    for (const CodepointRange& r : kBakedRanges) n += r.count;
    return n;
}();
constexpr std::uint32_t kReplacement = 0xFFFD;

// stb_truetype's rasterizer sizes a glyph's bitmap from the box in the glyph's header, and
// asserts (instead of clipping) on an outline above that box. Every vertex and control point
// of the outlines it will draw must lie inside their glyph's box; the outlines are stb_truetype's
// own (parts moved and scaled as it does), read from a font that CheckFontForBaking passed.
std::string FindOutlineOutsideItsBox(const stbtt_fontinfo& info) {
    for (const CodepointRange& range : kBakedRanges) {
        for (int codepoint = range.first; codepoint < range.first + range.count; ++codepoint) {
            const int glyph = stbtt_FindGlyphIndex(&info, codepoint);
            int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
            if (!stbtt_GetGlyphBox(&info, glyph, &x0, &y0, &x1, &y1)) continue;  // no outline
            const auto inside = [&](int x, int y) { return x >= x0 && x <= x1 && y >= y0 && y <= y1; };
            stbtt_vertex* vertices = nullptr;
            const int count = stbtt_GetGlyphShape(&info, glyph, &vertices);
            bool ok = true;
            for (int i = 0; i < count && ok; ++i) {
                const stbtt_vertex& v = vertices[i];
                ok = inside(v.x, v.y) && (v.type != STBTT_vcurve || inside(v.cx, v.cy));
            }
            stbtt_FreeShape(&info, vertices);
            if (!ok) {
                char where[16];
                std::snprintf(where, sizeof where, "U+%04X", static_cast<unsigned>(codepoint));
                return "glyph " + std::to_string(glyph) + " (" + where + ") has an outline that leaves its box";
            }
        }
    }
    return {};
}

}  // namespace

std::unique_ptr<FontAtlas> FontAtlas::Load(const std::string& path, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error) *error = "font " + path + ": cannot be read";
        return nullptr;
    }
    // Up to one byte more than the checker takes, so that a larger file (or an endless one) is
    // refused without reading all of it.
    std::vector<std::uint8_t> ttf;
    char chunk[1 << 16];
    while (in && ttf.size() <= kMaxFontFileBytes) {
        in.read(chunk, sizeof chunk);
        ttf.insert(ttf.end(), chunk, chunk + in.gcount());
    }
    if (in.bad()) {
        if (error) *error = "font " + path + ": cannot be read";
        return nullptr;
    }
    return FromBytes(ttf, path, error);
}

std::unique_ptr<FontAtlas> FontAtlas::FromBytes(std::span<const std::uint8_t> ttf, const std::string& name,
                                                std::string* error) {
    auto fail = [&](const std::string& why) -> std::unique_ptr<FontAtlas> {
        if (error) *error = "font " + name + ": " + why;
        return nullptr;
    };
    // stb_truetype checks nothing: every offset it follows must have been checked first.
    std::string reason;
    if (!CheckFontForBaking(ttf, kBakedRanges, &reason)) return fail(reason);
    stbtt_fontinfo info;
    const int offset = stbtt_GetFontOffsetForIndex(ttf.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&info, ttf.data(), offset)) return fail("is not a TrueType font");
    if (const std::string outside = FindOutlineOutsideItsBox(info); !outside.empty()) return fail(outside);

    auto atlas = std::unique_ptr<FontAtlas>(new FontAtlas());
    atlas->pixels_.assign(static_cast<size_t>(kAtlasSize) * kAtlasSize, 0);
    stbtt_pack_context pack;
    // Two pixels of padding keep the mip levels of neighbouring glyphs from bleeding together.
    if (!stbtt_PackBegin(&pack, atlas->pixels_.data(), kAtlasSize, kAtlasSize, 0, 4, nullptr))
        return fail("cannot start packing");
    stbtt_PackSetOversampling(&pack, 1, 1);
    // Characters the font lacks would bake its empty-box glyph; they are left out and show the
    // replacement sign like any character outside the ranges.
    std::vector<stbtt_packedchar> chars(static_cast<size_t>(kBakedCount));
    std::vector<int> codepoints;
    codepoints.reserve(static_cast<size_t>(kBakedCount));
    for (const CodepointRange& range : kBakedRanges)
        for (int c = range.first; c < range.first + range.count; ++c)
            if (c < 0x80 || stbtt_FindGlyphIndex(&info, c) != 0) codepoints.push_back(c);
    stbtt_pack_range range = {};
    range.font_size = kBakePixelHeight;
    range.array_of_unicode_codepoints = codepoints.data();
    range.num_chars = static_cast<int>(codepoints.size());
    range.chardata_for_range = chars.data();
    // The font's index in the file (0, as checked), not its offset.
    const int packed = stbtt_PackFontRanges(&pack, ttf.data(), 0, &range, 1);
    stbtt_PackEnd(&pack);
    if (!packed) return fail("glyphs do not fit the atlas");

    const float scale = stbtt_ScaleForPixelHeight(&info, kBakePixelHeight);
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    atlas->ascent_ = static_cast<float>(ascent) * scale;
    atlas->descent_ = static_cast<float>(descent) * scale;
    atlas->lineGap_ = static_cast<float>(gap) * scale;

    atlas->glyphs_.reserve(codepoints.size());
    for (size_t k = 0; k < codepoints.size(); ++k) {
        const stbtt_packedchar& pc = chars[k];
        Glyph g;
        g.codepoint = static_cast<std::uint32_t>(codepoints[k]);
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
        atlas->glyphs_.push_back(g);
    }
    // Codepoints went in ascending order, range after range: Find searches them.
    const Glyph* fallback = atlas->Lookup(kReplacement);
    if (!fallback) fallback = atlas->Lookup('?');
    atlas->fallback_ = static_cast<size_t>(fallback - atlas->glyphs_.data());
    return atlas;
}

const FontAtlas::Glyph* FontAtlas::Lookup(std::uint32_t codepoint) const {
    const auto at = std::lower_bound(glyphs_.begin(), glyphs_.end(), codepoint,
                                     [](const Glyph& g, std::uint32_t c) { return g.codepoint < c; });
    return at != glyphs_.end() && at->codepoint == codepoint ? &*at : nullptr;
}

const FontAtlas::Glyph* FontAtlas::Find(std::uint32_t codepoint) const {
    if (const Glyph* g = Lookup(codepoint)) return g;
    if (codepoint == 0x2019 || codepoint == 0x2018)  // typographic quotes, in a font without them
        if (const Glyph* g = Lookup('\'')) return g;
    return &glyphs_[fallback_];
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
