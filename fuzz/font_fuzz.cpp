// The font's check and the atlas's baking on arbitrary bytes: stb_truetype (built into this
// program, under the sanitizers) reads only what the check let through, so nothing crashes, and
// a font that is refused says why.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "frontend/gl/font_atlas.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace squish;
    std::string error;
    const std::unique_ptr<FontAtlas> atlas = FontAtlas::FromBytes(std::span(data, size), "input", &error);
    if (!atlas) {
        if (error.rfind("font input: ", 0) != 0 || error.size() <= 12) std::abort();  // says which file and why
        return 0;
    }
    if (atlas->pixels().size() != static_cast<std::size_t>(atlas->width()) * static_cast<std::size_t>(atlas->height()))
        std::abort();
    // Every baked character lays out (and those outside the ranges fall back to '?').
    std::string line;
    for (int c = 32; c < 127; ++c) line += static_cast<char>(c);
    line += "\xC2\xA0\xC3\xA9\xC3\xBF\xE2\x80\x99\xE2\x82\xAC";  // nbsp, e acute, y diaeresis, quote, euro
    std::vector<GlyphQuad> quads;
    atlas->LayoutLine(line, 16.0f, Vector2{0, 0}, quads);
    (void)atlas->MeasureLine(line, 16.0f);
    return 0;
}
