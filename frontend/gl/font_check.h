// Checks a TrueType file before stb_truetype reads it. stb_truetype trusts every offset, length
// and count in the file, so a damaged font makes it read outside the bytes (or recurse without
// end). This walks what stb_truetype reads to set up the first font of the file and bake a list
// of code points, and says whether all of it lies inside the file. No GL: the fuzzer and the
// tests run it as it is.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace squish {

// Code points first .. first + count - 1.
struct CodepointRange {
    int first = 0;
    int count = 0;
};

// Limits on what a font may ask of the baker, beyond its bytes.
inline constexpr std::size_t kMaxFontFileBytes = std::size_t{64} << 20;
inline constexpr int kMaxCompositeDepth = 16;        // composite glyphs inside composite glyphs
inline constexpr long kMaxGlyphVertices = 1L << 14;  // outline vertices of one baked glyph, parts included
inline constexpr int kMaxGlyphParts = 64;            // parts of one baked glyph, parts of parts included
inline constexpr long kMaxBakedVertices = 1L << 17;  // outline vertices of all the baked glyphs

// True when stb_truetype (stbtt_GetFontOffsetForIndex with index 0, stbtt_InitFont,
// stbtt_ScaleForPixelHeight, stbtt_GetFontVMetrics, stbtt_PackFontRanges over `ranges` with no
// oversampling, and stbtt_FindGlyphIndex, stbtt_GetGlyphBox and stbtt_GetGlyphShape for those
// code points) reads only bytes of `ttf`, asserts nothing while reading, and stays within the
// limits above. Else false, and `reason` says what is wrong, as words that follow the file's
// name ("has a 'glyf' table (...) that runs past the end of the file"). What it checks: the header and the whole table directory; cmap
// (the map stb_truetype picks, looked up for each code point as stb_truetype does), head, hhea,
// hmtx, maxp and loca; and in glyf each glyph that is baked and each of its parts. The kerning
// tables (kern, GPOS) are not read for baking. Where outlines lie is for the baker to check.
[[nodiscard]] bool CheckFontForBaking(std::span<const std::uint8_t> ttf, std::span<const CodepointRange> ranges,
                                      std::string* reason = nullptr);

}  // namespace squish
