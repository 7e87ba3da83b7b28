/*
 * Walks a font's tables in the order a glyph lookup depends on them, where a step relies on what
 * the earlier ones proved: the font's place in the file, the table directory, the fixed fields,
 * the glyph offsets, the character map, then the outlines behind the requested code points. One
 * Checker holds the state of one run; the first step that fails leaves its words in `reason` and
 * ends the run. Bytes are read through windows that give zeros past their end, so the code asks
 * for the overrun mark before it trusts what it read. Outline results are kept per glyph index, so
 * a shared part is walked once.
 */
#include "frontend/gl/font_check.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

// Each step below names the stb_truetype function whose reads it checks, and reads the same
// fields in the same way (the same integer widths, the same choices), so that what it accepts
// is what stb_truetype then reads safely. Where stb_truetype would stop on an assert or read
// out of the file, the font is refused.

namespace squish {
namespace {

// A window of the file: the whole file, one table or one glyph. A read past its end gives 0
// and marks the window as overrun, so a lookup can run the way stb_truetype runs it and be
// judged afterwards.
class Window {
public:
    // An empty window: Has(0, 0) holds, and reading a byte from it marks an overrun without
    // touching the null pointer.
    Window() = default;
    Window(const std::uint8_t* bytes, std::uint64_t size) : bytes_(bytes), size_(size) {}

    [[nodiscard]] std::uint64_t size() const { return size_; }
    // Compares by subtraction, because at + count could wrap. With size 100, (96, 4) fits as 4 <=
    // 4 and (96, 5) does not; (100, 0) fits.
    [[nodiscard]] bool Has(std::uint64_t at, std::uint64_t count) const { return at <= size_ && count <= size_ - at; }
    // The part [at, at + count), which must lie inside (Has).
    [[nodiscard]] Window Part(std::uint64_t at, std::uint64_t count) const { return Window(bytes_ + at, count); }

    std::uint8_t U8(std::uint64_t at) { return Has(at, 1) ? bytes_[at] : Overrun(); }
    std::int8_t S8(std::uint64_t at) { return static_cast<std::int8_t>(U8(at)); }
    // Big-endian: bytes 01 02 give 258. When just the first of the two bytes is inside, the result
    // is 0 and an overrun, not half a value.
    std::uint16_t U16(std::uint64_t at) {
        if (!Has(at, 2)) return Overrun();
        return static_cast<std::uint16_t>(bytes_[at] << 8 | bytes_[at + 1]);
    }
    std::int16_t S16(std::uint64_t at) { return static_cast<std::int16_t>(U16(at)); }
    std::string Text(std::uint64_t at, std::size_t count) {
        std::string s;
        for (std::size_t i = 0; i < count; ++i) s += static_cast<char>(U8(at + i));
        return s;
    }
    // The bytes are widened before the shift, since a byte of 0x80 or more moved up by 24 would
    // not fit a signed int.
    std::uint32_t U32(std::uint64_t at) {
        if (!Has(at, 4)) return Overrun();
        return static_cast<std::uint32_t>(bytes_[at]) << 24 | static_cast<std::uint32_t>(bytes_[at + 1]) << 16 |
               static_cast<std::uint32_t>(bytes_[at + 2]) << 8 | bytes_[at + 3];
    }
    // The mark stays set once a read has failed, so one test can cover a whole group of reads. It
    // belongs to this object: a copy or a Part keeps its own, and an overrun there does not show
    // here.
    [[nodiscard]] bool overrun() const { return overrun_; }

private:
    std::uint8_t Overrun() {
        overrun_ = true;
        return 0;
    }
    const std::uint8_t* bytes_ = nullptr;
    std::uint64_t size_ = 0;
    bool overrun_ = false;
};

// The tag comes from the file and ends up in a message, so bytes outside printable ASCII become
// '?'. This works whether char is signed or not: a high byte fails one of the two comparisons.
std::string Tag(std::string_view tag) {
    std::string s = "'";
    for (char c : tag) s += (c >= 0x20 && c < 0x7F) ? c : '?';
    return s + "'";
}

// At least four digits, more when needed: 0x41 gives U+0041 and 0x1F600 gives U+1F600. The buffer
// has room for eight digits and the terminator.
std::string Hex(std::uint32_t codepoint) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "U+%04X", static_cast<unsigned>(codepoint));
    return buffer;
}

// The smallest box holding a set of outline coordinates, in font units.
struct Box {
    // Starts inverted, so the first Add sets all four sides. A box nothing was added to stays
    // infinite and must not enter arithmetic.
    double x0 = std::numeric_limits<double>::infinity(), y0 = x0;
    double x1 = -std::numeric_limits<double>::infinity(), y1 = x1;
    void Add(double x, double y) {
        x0 = std::min(x0, x);
        y0 = std::min(y0, y);
        x1 = std::max(x1, x);
        y1 = std::max(y1, y);
    }
};

// Keeps a view of the font's bytes, not a copy, so they must outlive it. Meant for one run: the
// table slots and the vertex total are not reset by a second Run.
class Checker {
public:
    explicit Checker(std::span<const std::uint8_t> ttf) : file_(ttf.data(), ttf.size()) {}

    // The order matters: ReadLoca needs the glyph count and offset format from ReadFixedTables,
    // and the last step indexes by both results. The && chain keeps a later step from running on
    // fields an earlier one refused.
    bool Run(std::span<const CodepointRange> ranges) {
        return FindFont() && ReadDirectory() && ReadFixedTables() && ReadLoca() && ReadCharacterMap() &&
               CheckBakedGlyphs(ranges);
    }
    std::string reason;

private:
    struct Table {
        std::uint64_t offset = 0, length = 0;
        // Kept apart from found(): a first entry with offset 0 still takes the slot, so a second
        // entry with the same tag cannot replace it.
        bool listed = false;
        [[nodiscard]] bool found() const { return offset != 0; }  // stb_truetype reads offset 0 as missing
    };
    // What the checks found out about one glyph and the parts it is made of.
    struct Glyph {
        // Open lasts while a glyph's own parts are being walked. Meeting an Open glyph again
        // therefore means that the parts form a loop.
        enum class State { Unseen, Open, Done } state = State::Unseen;
        long vertices = 0;  // at most this many outline vertices (stb_truetype's own bound)
        int parts = 0;      // parts, parts of parts included
        int depth = 0;      // levels of parts below it
        // Set when a code point leads to the glyph, not when it is merely a part, so its vertices
        // enter the total once.
        bool baked = false;
        Box box;  // holds every coordinate of its vertices, (0, 0) included for simple glyphs
    };

    // Returns false so that a check can end with `return Fail(...)`. Callers further up may wrap
    // the text by passing a new string built from `reason`.
    bool Fail(std::string why) {
        reason = std::move(why);
        return false;
    }

    // stbtt_GetFontOffsetForIndex(data, 0): a single font, or the first font of a collection.
    bool FindFont() {
        if (file_.size() == 0) return Fail("is empty");
        // The size limit comes before any parsing, and later code leans on it: counts that were
        // checked against the file's size stay small enough for signed 32-bit arithmetic.
        if (file_.size() > kMaxFontFileBytes)
            return Fail("is larger than " + std::to_string(kMaxFontFileBytes >> 20) + " MiB");
        if (file_.size() < 4) return Fail("is not a TrueType font (" + std::to_string(file_.size()) + " bytes)");
        const std::uint32_t version = file_.U32(0);
        if (version == 0x00010000u || version == 0x74727565u /* true */ || version == 0x74797031u /* typ1 */ ||
            version == 0x4F54544Fu /* OTTO */) {
            fontStart_ = 0;
            return true;
        }
        if (version != 0x74746366u /* ttcf */) return Fail("is not a TrueType font");
        // Sixteen bytes cover the tag, the version, the font count and the first font's offset,
        // which are the fields read below.
        if (!file_.Has(0, 16))
            return Fail("has a collection header that runs past the end of the file (" + std::to_string(file_.size()) +
                        " bytes)");
        const std::uint32_t collectionVersion = file_.U32(4);
        if (collectionVersion != 0x00010000u && collectionVersion != 0x00020000u)
            return Fail("is a font collection of an unknown version");
        // The count is read as signed, so 0x80000000 and above are negative and refused along with
        // 0.
        if (static_cast<std::int32_t>(file_.U32(8)) <= 0) return Fail("is a font collection that holds no fonts");
        // Taken from the file as it stands; ReadDirectory tests it against the file's size before
        // reading there.
        fontStart_ = file_.U32(12);
        return true;
    }

    // stbtt__find_table: the table directory, searched for the first entry with a tag.
    bool ReadDirectory() {
        if (!file_.Has(fontStart_, 12))
            return Fail("has a font header (at byte " + std::to_string(fontStart_) +
                        ") that runs past the end of the file (" + std::to_string(file_.size()) + " bytes)");
        const std::uint16_t count = file_.U16(fontStart_ + 4);
        // Proves the whole directory inside at once, so the reads in the loop need no overrun
        // test. Twelve tables take 192 bytes after the 12-byte header.
        if (!file_.Has(fontStart_ + 12, std::uint64_t{16} * count))
            return Fail("has a table directory (" + std::to_string(count) +
                        " tables) that runs past the end of the file (" + std::to_string(file_.size()) + " bytes)");
        for (std::uint16_t i = 0; i < count; ++i) {
            const std::uint64_t entry = fontStart_ + 12 + std::uint64_t{16} * i;
            const std::string tag = file_.Text(entry, 4);
            const Table table{file_.U32(entry + 8), file_.U32(entry + 12)};
            // Applies to tables the baker does not use as well. It is what lets TableWindow cut a
            // part of the file without testing again. The sum in the message is 64 bits wide and
            // cannot wrap.
            if (!file_.Has(table.offset, table.length))
                return Fail("has a " + Tag(tag) + " table (bytes " + std::to_string(table.offset) + " to " +
                            std::to_string(table.offset + table.length) + ") that runs past the end of the file (" +
                            std::to_string(file_.size()) + " bytes)");
            for (auto& [name, slot] : Named()) {
                if (tag == name && !slot->listed) {
                    *slot = table;  // the first entry of a tag is the one stb_truetype takes
                    // The assignment above copied listed = false from the fresh entry, so the mark
                    // has to be set after it.
                    slot->listed = true;
                }
            }
        }
        return true;
    }

    // Pairs a tag with the member that stores it, so that filling the slots and testing for
    // missing tables go through the same list. A table left out here would be neither filled nor
    // required.
    std::vector<std::pair<std::string_view, Table*>> Named() {
        return {{"cmap", &cmap_}, {"loca", &loca_}, {"head", &head_}, {"glyf", &glyf_},
                {"hhea", &hhea_}, {"hmtx", &hmtx_}, {"maxp", &maxp_}};
    }

    // Needs a table whose range ReadDirectory has accepted; a slot still at its defaults gives an
    // empty window.
    Window TableWindow(const Table& t) { return file_.Part(t.offset, t.length); }

    // stbtt_InitFont's required tables, and the fixed fields of head, hhea and maxp that
    // stbtt_InitFont, stbtt_ScaleForPixelHeight, stbtt_GetFontVMetrics and
    // stbtt_GetGlyphHMetrics read.
    bool ReadFixedTables() {
        // Asked before the general loop, so that a font with another kind of outline gets this
        // message even when other tables are missing too.
        if (!glyf_.found()) return Fail("has no 'glyf' table: only TrueType outlines can be baked");
        for (auto& [name, slot] : Named())
            if (!slot->found()) return Fail("has no " + Tag(name) + " table");
        // These minimum lengths cover the highest fixed field read from the tables: 50 + 2 bytes
        // in head, 34 + 2 in hhea, 4 + 2 in maxp and 2 + 2 in cmap. The reads that follow rely on
        // that and do not ask for overruns.
        if (head_.length < 54) return Fail("has a 'head' table cut short (" + std::to_string(head_.length) + " bytes)");
        if (hhea_.length < 36)
            return Fail("has an 'hhea' table cut short (" + std::to_string(hhea_.length) + " bytes)");
        if (maxp_.length < 6) return Fail("has a 'maxp' table cut short (" + std::to_string(maxp_.length) + " bytes)");
        if (cmap_.length < 4) return Fail("has a 'cmap' table cut short (" + std::to_string(cmap_.length) + " bytes)");

        Window head = TableWindow(head_), hhea = TableWindow(hhea_), maxp = TableWindow(maxp_);
        longOffsets_ = head.U16(50);
        if (longOffsets_ > 1) return Fail("has an unknown 'loca' format (" + std::to_string(longOffsets_) + ")");
        numGlyphs_ = maxp.U16(4);
        if (numGlyphs_ == 0) return Fail("has no glyphs");
        // The pixel scale is the height divided by ascent - descent, so 0 would divide by zero and
        // a negative value would flip the glyphs. Ascent 800 and descent -200 give 1000. In int,
        // the difference of two shorts cannot overflow.
        const int ascent = hhea.S16(4), descent = hhea.S16(6);
        if (ascent - descent <= 0)
            return Fail("has no line height (ascent " + std::to_string(ascent) + ", descent " +
                        std::to_string(descent) + ")");
        const std::uint16_t longMetrics = hhea.U16(34);
        // Glyphs beyond the full records take their advance from the last full record, so there
        // has to be one.
        if (longMetrics == 0) return Fail("has no horizontal metrics");
        // Full records take 4 bytes, and the glyphs after them 2 bytes each. With 100 glyphs and
        // 40 full records that is 160 + 120 = 280 bytes. When there are more full records than
        // glyphs, the surplus is not required, because glyph indexes stay below the glyph count.
        const std::uint64_t need = longMetrics >= numGlyphs_
                                       ? std::uint64_t{4} * numGlyphs_
                                       : std::uint64_t{4} * longMetrics + std::uint64_t{2} * (numGlyphs_ - longMetrics);
        if (hmtx_.length < need)
            return Fail("has an 'hmtx' table of " + std::to_string(hmtx_.length) + " bytes, too short for " +
                        std::to_string(numGlyphs_) + " glyphs (" + std::to_string(need) + " bytes)");
        return true;
    }

    // stbtt__GetGlyfOffset: numGlyphs + 1 offsets into glyf, none going back.
    bool ReadLoca() {
        const std::uint64_t entry = longOffsets_ ? 4 : 2;
        // The extra entry is the end of the last glyph. For 100 glyphs this asks for 202 bytes
        // with short entries and 404 with long ones.
        if (loca_.length < entry * (std::uint64_t{numGlyphs_} + 1))
            return Fail("has a 'loca' table of " + std::to_string(loca_.length) + " bytes, too short for " +
                        std::to_string(numGlyphs_) + " glyphs");
        Window loca = TableWindow(loca_);
        glyphStart_.resize(std::size_t{numGlyphs_} + 1);
        // The counter is wider than 16 bits because the loop runs through numGlyphs_ itself: with
        // 65535 glyphs a 16-bit counter would wrap and not end.
        for (std::uint32_t i = 0; i <= numGlyphs_; ++i) {
            // Short entries hold half the offset, so 0x0100 means byte 512.
            const std::uint64_t at = longOffsets_ ? loca.U32(4 * i) : std::uint64_t{loca.U16(2 * i)} * 2;
            // An offset equal to the table's length is fine: it is where a last glyph ends, or
            // where an empty one sits.
            if (at > glyf_.length)
                return Fail("has a 'loca' table that points past the 'glyf' table (glyph " + std::to_string(i) +
                            " at byte " + std::to_string(at) + " of " + std::to_string(glyf_.length) + ")");
            // Equal neighbours are allowed and mean an empty glyph. A step back would make the
            // size in GlyphBytes wrap to a huge number.
            if (i > 0 && at < glyphStart_[i - 1])
                return Fail("has a 'loca' table that goes backwards at glyph " + std::to_string(i));
            glyphStart_[i] = at;
        }
        return true;
    }

    // stbtt_InitFont's choice of character map: the last Unicode one (Microsoft's BMP or full
    // repertoire, or any of the Unicode platform's), and its format.
    bool ReadCharacterMap() {
        Window cmap = TableWindow(cmap_);
        const std::uint16_t count = cmap.U16(2);
        if (!cmap.Has(4, std::uint64_t{8} * count))
            return Fail("has a 'cmap' table that lists " + std::to_string(count) + " maps in " +
                        std::to_string(cmap_.length) + " bytes");
        // Optional, so that finding no map stays distinct from an offset of 0.
        std::optional<std::uint32_t> chosen;
        for (std::uint16_t i = 0; i < count; ++i) {
            const std::uint64_t record = 4 + std::uint64_t{8} * i;
            const std::uint16_t platform = cmap.U16(record), encoding = cmap.U16(record + 2);
            // There is no break, so a later match replaces an earlier one. Of the records (0, 3),
            // (1, 0) and (3, 1), the third is taken.
            if ((platform == 3 && (encoding == 1 || encoding == 10)) || platform == 0) chosen = cmap.U32(record + 4);
        }
        if (!chosen) return Fail("has no Unicode character map");
        // stb_truetype adds the offset to the table's in 32 bits.
        const std::uint64_t at = static_cast<std::uint32_t>(cmap_.offset + *chosen);
        // The first test catches a sum that wrapped: a table at 1000 with offset 0xFFFFFFFF gives
        // 999. The others require that the format number itself lies in the file and in the table.
        if (at < cmap_.offset || !file_.Has(at, 2) || at + 2 > cmap_.offset + cmap_.length)
            return Fail("has a character map that lies outside its 'cmap' table");
        // The window runs to the end of the cmap table, not to the length the map states for
        // itself, so a lookup may pass that length but not the table.
        map_ = file_.Part(at, cmap_.offset + cmap_.length - at);
        mapFormat_ = map_.U16(0);
        // Formats 0, 4 and 6 are accepted here without a size test; CheckBakedGlyphs judges their
        // reads after each lookup. Formats 12 and 13 state a group count, which is tested up
        // front: a 16-byte header and 12 bytes per group.
        switch (mapFormat_) {
            case 0:
            case 4:
            case 6: return true;
            case 12:
            case 13: {
                const std::uint32_t groups = map_.U32(12);
                if (map_.overrun() || !map_.Has(16, std::uint64_t{12} * groups))
                    return Fail("has a character map of " + std::to_string(groups) +
                                " groups that runs past its "
                                "'cmap' table");
                return true;
            }
            default:
                return Fail("has a character map in format " + std::to_string(mapFormat_) +
                            ", which stb_truetype cannot read");
        }
    }

    // stbtt_FindGlyphIndex, read for read.
    std::uint32_t FindGlyph(int codepoint) {
        // A reference, not a copy: the overrun mark has to land on map_, where CheckBakedGlyphs
        // looks for it.
        Window& m = map_;
        if (mapFormat_ == 0) {
            const int bytes = m.U16(2);
            // The stated length includes the 6-byte header, so a length of 262 covers code points
            // 0 to 255.
            if (codepoint < bytes - 6) return m.U8(6 + static_cast<std::uint64_t>(codepoint));
            return 0;
        }
        if (mapFormat_ == 6) {
            const std::uint32_t first = m.U16(6), count = m.U16(8);
            const auto cp = static_cast<std::uint32_t>(codepoint);
            // With first 32 and count 96, code point 65 is entry 33 and is read at byte 10 + 66 =
            // 76.
            if (cp >= first && cp < first + count) return m.U16(10 + std::uint64_t{cp - first} * 2);
            return 0;
        }
        if (mapFormat_ == 4) {
            // The file stores these counts doubled. Four arrays follow the header, with 2 bytes of
            // padding after the first. For 3 segments the ends begin at byte 14, the starts at 22,
            // the deltas at 28 and the range offsets at 34.
            const std::uint16_t segments = static_cast<std::uint16_t>(m.U16(6) >> 1);
            std::uint16_t searchRange = static_cast<std::uint16_t>(m.U16(8) >> 1);
            std::uint16_t entrySelector = m.U16(10);
            const std::uint16_t rangeShift = static_cast<std::uint16_t>(m.U16(12) >> 1);
            const std::uint64_t endCount = 14;
            std::uint64_t search = endCount;
            if (codepoint > 0xFFFF) return 0;
            // The halving search below spans a power of two, which may be fewer than all segments.
            // This jump moves its start forward when the code point lies in the rest.
            if (codepoint >= m.U16(search + rangeShift * 2u)) search += rangeShift * 2u;
            // Steps back one entry, so that `search` stands just before the candidates and the +=
            // 2 after the loop lands on the answer. With ends 50, 90 and 65535, halved range 2,
            // selector 1 and shift 1, code point 65 goes from byte 12 to 14 as 65 > 50, then to
            // 16: item 1, whose end is 90.
            search -= 2;
            while (entrySelector) {
                searchRange = static_cast<std::uint16_t>(searchRange >> 1);
                const std::uint16_t end = m.U16(search + searchRange * 2u);
                if (codepoint > end) search += searchRange * 2u;
                --entrySelector;
                if (searchRange == 0) break;  // every later step reads this same spot again
            }
            search += 2;
            const auto item = static_cast<std::uint16_t>((search - endCount) >> 1);
            const std::uint16_t start = m.U16(14 + segments * 2u + 2 + 2u * item);
            const std::uint16_t last = m.U16(endCount + 2u * item);
            // The search looked at ends alone, so a code point in the gap before a segment is
            // turned away here. It also covers header fields that led the search to a wrong
            // segment.
            if (codepoint < start || codepoint > last) return 0;
            const std::uint16_t offset = m.U16(14 + segments * 6u + 2 + 2u * item);
            // The sum is cut to 16 bits, so a delta works modulo 65536: code point 65 with delta
            // -36 is glyph 29.
            if (offset == 0) return static_cast<std::uint16_t>(codepoint + m.S16(14 + segments * 4u + 2 + 2u * item));
            // The offset counts from its own slot in the range offset array. With 3 segments and
            // item 1 the slot is at byte 36, so offset 4 and a code point 2 past the start read
            // byte 4 + 4 + 36 = 44. The offset comes straight from the font and may lead out of
            // the table, which then shows as an overrun.
            return m.U16(offset + static_cast<std::uint64_t>(codepoint - start) * 2 + 14 + segments * 6u + 2 +
                         2u * item);
        }
        // Formats 12 and 13: a binary search of the groups (their count was checked).
        const std::uint32_t groups = m.U32(12);
        // The signed cast holds: the groups fit in a file of at most 64 MiB, which leaves fewer
        // than 5.6 million of them.
        std::int32_t low = 0, high = static_cast<std::int32_t>(groups);
        const auto cp = static_cast<std::uint32_t>(codepoint);
        // The candidates are [low, high), and a miss shrinks that range, so the loop ends even
        // when the groups are out of order; they may then just not be found.
        while (low < high) {
            const std::int32_t mid = low + ((high - low) >> 1);
            const std::uint64_t group = 16 + std::uint64_t{12} * static_cast<std::uint32_t>(mid);
            const std::uint32_t startChar = m.U32(group), endChar = m.U32(group + 4);
            if (cp < startChar)
                high = mid;
            else if (cp > endChar)
                low = mid + 1;
            else {
                const std::uint32_t startGlyph = m.U32(group + 8);
                // For a group 0x61 to 0x7A that starts at glyph 68, code point 0x63 is glyph 70 in
                // format 12 and glyph 68 in format 13. The unsigned sum may wrap, so the caller
                // still has to test the result.
                return mapFormat_ == 12 ? startGlyph + cp - startChar : startGlyph;
            }
        }
        return 0;
    }

    // The glyphs stbtt_PackFontRanges bakes: each code point's, and the missing glyph (0) once
    // when some code point has none.
    bool CheckBakedGlyphs(std::span<const CodepointRange> ranges) {
        // Sized once, before any glyph is walked. CheckGlyph holds references into this vector
        // across its recursion, so it must not grow later.
        glyphs_.assign(numGlyphs_, Glyph{});
        for (const CodepointRange& range : ranges) {
            // A count of 0 or less asks for nothing.
            for (int k = 0; k < range.count; ++k) {
                const int codepoint = range.first + k;
                const std::uint32_t glyph = FindGlyph(codepoint);
                // Asked before the glyph number is used, because a read past the end gives zeros
                // that could pass for a real answer.
                if (map_.overrun())
                    return Fail("has a character map that reads past its 'cmap' table for " + Hex(codepoint));
                // Guards the indexing that follows: glyphs_[glyph] and, in GlyphBytes, entry glyph
                // + 1 of the offsets.
                if (glyph >= numGlyphs_)
                    return Fail("maps " + Hex(codepoint) + " to glyph " + std::to_string(glyph) + ", but has " +
                                std::to_string(numGlyphs_) + " glyphs");
                if (!CheckBaked(glyph, codepoint)) return false;
            }
        }
        return true;
    }

    bool CheckBaked(std::uint32_t glyph, int codepoint) {
        if (glyphs_[glyph].baked) return true;  // for another code point
        const std::string name = "glyph " + std::to_string(glyph) + " (" + Hex(codepoint) + ")";
        // Puts the name in front of what CheckGlyph left in `reason`, as in "glyph 5 (U+0041) has
        // a part, glyph 9, that is cut short (4 bytes)".
        if (!CheckGlyph(glyph, 0)) return Fail(name + " " + reason);
        glyphs_[glyph].baked = true;
        Window bytes = GlyphBytes(glyph);
        // An empty glyph has no header to compare. One with bytes has at least the 10 of a header
        // here, since CheckGlyph refused shorter ones, so the reads below stay inside.
        if (bytes.size() == 0) return true;
        // stbtt_GetGlyphBitmapBox sizes the glyph's place in the atlas from its header.
        if (bytes.S16(2) > bytes.S16(6) || bytes.S16(4) > bytes.S16(8))
            return Fail(name + " has a bounding box turned inside out");
        // A part used by several baked glyphs counts in each of them, because its vertices are
        // part of their totals.
        bakedVertices_ += glyphs_[glyph].vertices;
        if (bakedVertices_ > kMaxBakedVertices)
            return Fail("has more than " + std::to_string(kMaxBakedVertices) + " outline vertices in its " +
                        "baked glyphs");
        return true;
    }

    // Needs a glyph below numGlyphs_. With offsets 100, 100 and 180, glyph 0 is empty and glyph 1
    // has 80 bytes. ReadLoca's tests keep the range inside glyf.
    Window GlyphBytes(std::uint32_t glyph) {
        const std::uint64_t start = glyphStart_[glyph];
        return file_.Part(glyf_.offset + start, glyphStart_[glyph + 1] - start);
    }

    // stbtt__GetGlyphShapeTT on `glyph`, `depth` parts down from a baked glyph. On failure
    // `reason` says what, without the glyph's name.
    bool CheckGlyph(std::uint32_t glyph, int depth) {
        Glyph& g = glyphs_[glyph];
        // The contents need no second walk, but the depth does: a glyph first met near the top may
        // come back further down. Reached 10 levels down with 7 levels below it, it would make 17
        // and is refused.
        if (g.state == Glyph::State::Done) {
            if (depth + g.depth > kMaxCompositeDepth)
                return Fail("nests parts deeper than " + std::to_string(kMaxCompositeDepth) + " levels");
            return true;
        }
        // Has to be set before the parts are walked, or a loop among them would go unnoticed until
        // the depth limit.
        g.state = Glyph::State::Open;
        Window bytes = GlyphBytes(glyph);
        bool ok = true;
        if (bytes.size() == 0) {
            g.vertices = 0;  // an empty glyph: stb_truetype reads nothing of it
        } else if (bytes.size() < 10) {
            ok = Fail("is cut short (" + std::to_string(bytes.size()) + " bytes)");
        } else {
            // The sign picks the kind: above 0 a simple outline, below 0 a composite. At 0 nothing
            // more is read, and the glyph passes with no vertices.
            const std::int16_t contours = bytes.S16(0);
            if (contours > 0)
                ok = CheckSimple(bytes, contours, g);
            else if (contours < 0)
                ok = CheckComposite(glyph, bytes, depth, g);
        }
        // A refused glyph stays Open. That does no harm, as the refusal ends the run.
        if (ok) g.state = Glyph::State::Done;
        return ok;
    }

    bool CheckSimple(Window bytes, int contours, Glyph& g) {
        const std::uint64_t ends = 10;
        // One 16-bit end per contour, then the 16-bit length of the instructions: 8 bytes for 3
        // contours.
        if (!bytes.Has(ends, 2u * contours + 2)) return Fail("has contour ends that run past its bytes");
        std::vector<std::uint16_t> endPoints(static_cast<std::size_t>(contours));
        for (int c = 0; c < contours; ++c) endPoints[static_cast<std::size_t>(c)] = bytes.U16(ends + 2u * c);
        const std::uint16_t instructions = bytes.U16(ends + 2u * contours);
        std::uint64_t at = ends + 2u * contours + 2 + instructions;
        if (at > bytes.size()) return Fail("has instructions that run past its bytes");
        // The last contour's end gives the point count: an end of 11 means 12 points. Being 16
        // bits wide, it limits the arrays below to 65536 entries.
        const int points = 1 + endPoints.back();

        std::vector<std::uint8_t> flags(static_cast<std::size_t>(points));
        std::uint8_t flag = 0, repeat = 0;
        // Flags are run-length coded: bit 8 says that a count of repeats follows. The bytes 09 03
        // give four points the flag 9. `at` moves past what was read, as the coordinates begin
        // where the flags end.
        for (int i = 0; i < points; ++i) {
            if (repeat == 0) {
                flag = bytes.U8(at++);
                if (flag & 8) repeat = bytes.U8(at++);
            } else {
                --repeat;
            }
            flags[static_cast<std::size_t>(i)] = flag;
        }
        if (bytes.overrun()) return Fail("has flags for " + std::to_string(points) + " points that run past its bytes");

        std::vector<std::int16_t> xs(flags.size()), ys(flags.size());
        // Both calls advance the same `at`, since the x values come before the y values; swapping
        // the calls would mix them up. With the short bit a step is one byte and the other bit its
        // sign: for x, flag 0x12 and byte 7 mean +7, flag 0x02 means -7. Without it, the other bit
        // means no change and no byte, as with 0x10; else a signed 16-bit step follows.
        auto coordinates = [&](std::vector<std::int16_t>& out, std::uint8_t shortBit, std::uint8_t sameBit) {
            std::int32_t v = 0;
            for (std::size_t i = 0; i < flags.size(); ++i) {
                const std::uint8_t f = flags[i];
                if (f & shortBit) {
                    const std::int16_t d = bytes.U8(at++);
                    v += (f & sameBit) ? d : -d;
                } else if (!(f & sameBit)) {
                    v += bytes.S16(at);
                    at += 2;
                }
                // The sum is kept in 32 bits and cut to a short when stored. It cannot overflow:
                // at most 65536 steps of at most 32768 each.
                out[i] = static_cast<std::int16_t>(v);
            }
        };
        coordinates(xs, 2, 16);
        coordinates(ys, 4, 32);
        if (bytes.overrun())
            return Fail("has coordinates for " + std::to_string(points) + " points that run past its bytes");

        // The walk over the contours: a contour that starts off the curve looks at the point after
        // its first one.
        int next = 0;
        std::size_t contour = 0;
        // `next` is the point where the coming contour starts. For ends 3 and 9, contours start at
        // points 0 and 4, and `next` then becomes 10, the point count.
        for (int i = 0; i < points; ++i) {
            if (next != i) continue;
            if (!(flags[static_cast<std::size_t>(i)] & 1)) {
                if (i + 1 >= points) return Fail("has a last contour that starts off its curve with no point after it");
                // When the second point is on the curve the contour starts there instead, so the
                // walk skips it.
                if (flags[static_cast<std::size_t>(i) + 1] & 1) ++i;
            }
            if (contour >= endPoints.size()) return Fail("has more contours than it lists");
            next = 1 + endPoints[contour++];
        }

        // For example, 12 points in 2 contours count as 16.
        g.vertices = points + 2L * contours;
        if (g.vertices > kMaxGlyphVertices)
            return Fail("has more than " + std::to_string(kMaxGlyphVertices) + " outline vertices");
        g.box.Add(0, 0);  // lines and moves carry a control point of (0, 0)
        for (std::size_t i = 0; i < flags.size(); ++i) g.box.Add(xs[i], ys[i]);
        g.depth = 0;
        return true;
    }

    bool CheckComposite(std::uint32_t glyph, Window bytes, int depth, Glyph& g) {
        // A baked glyph is at depth 0, and a composite at the limit would put its parts one level
        // past it. This agrees with the test for finished glyphs, as a composite has at least one
        // level below it. It also bounds this recursion.
        if (depth >= kMaxCompositeDepth)
            return Fail("nests parts deeper than " + std::to_string(kMaxCompositeDepth) + " levels");
        std::uint64_t at = 10;
        long vertices = 0;
        int parts = 0, below = 0;
        Box box;
        // A part record takes at least 6 bytes, so a chain of "more" flags soon reaches the end of
        // the glyph, and the overrun stops the loop.
        for (bool more = true; more;) {
            const std::uint16_t flags = bytes.U16(at);
            const std::uint16_t part = bytes.U16(at + 2);
            at += 4;
            // Tested before the flags are looked at: zeros from past the end would otherwise be
            // reported as matching points.
            if (bytes.overrun()) return Fail("has parts that run past its bytes");
            // Entries 0 to 3 are a 2 by 2 matrix, starting as the identity, and 4 and 5 the
            // offset. A record may leave the matrix out.
            float m[6] = {1, 0, 0, 1, 0, 0};
            if (!(flags & 2)) return Fail("places a part by matching points, which stb_truetype cannot do");
            if (flags & 1) {
                m[4] = bytes.S16(at);
                m[5] = bytes.S16(at + 2);
                at += 4;
            } else {
                m[4] = bytes.S8(at);
                m[5] = bytes.S8(at + 1);
                at += 2;
            }
            // Scales are 16-bit fixed point with 14 fraction bits: 0x4000 is 1 and 0x2000 is 0.5.
            // If several of these flags are set, the first in this order decides how many bytes
            // are read.
            if (flags & (1 << 3)) {
                m[0] = m[3] = bytes.S16(at) / 16384.0f;
                at += 2;
            } else if (flags & (1 << 6)) {
                m[0] = bytes.S16(at) / 16384.0f;
                m[3] = bytes.S16(at + 2) / 16384.0f;
                at += 4;
            } else if (flags & (1 << 7)) {
                m[0] = bytes.S16(at) / 16384.0f;
                m[1] = bytes.S16(at + 2) / 16384.0f;
                m[2] = bytes.S16(at + 4) / 16384.0f;
                m[3] = bytes.S16(at + 6) / 16384.0f;
                at += 8;
            }
            if (bytes.overrun()) return Fail("has parts that run past its bytes");
            if (part >= numGlyphs_)
                return Fail("takes glyph " + std::to_string(part) + " as a part, but the font has " +
                            std::to_string(numGlyphs_) + " glyphs");
            // This glyph is Open itself, so the next test would stop it too; this one gives the
            // plainer message.
            if (part == glyph) return Fail("takes itself as a part");
            if (glyphs_[part].state == Glyph::State::Open)
                return Fail("takes glyph " + std::to_string(part) + " as a part, which takes it back in turn");
            const std::string partReason = "has a part, glyph " + std::to_string(part) + ", that ";
            if (!CheckGlyph(part, depth + 1)) return Fail(partReason + reason);
            const Glyph& p = glyphs_[part];
            below = std::max(below, p.depth + 1);
            // Counts uses, not distinct glyphs: a part with 3 parts of its own, used twice, adds
            // 8. The walk here visits a shared glyph once, but stb_truetype expands it at each
            // use, so composites that double at every level would grow to tens of thousands of
            // parts within the depth limit.
            parts += 1 + p.parts;
            if (parts > kMaxGlyphParts)
                return Fail("has more than " + std::to_string(kMaxGlyphParts) + " parts, parts of parts included");
            // A part with no vertices may still have the infinite starting box, which must stay
            // out of the sums below.
            if (p.vertices > 0) {
                // stb_truetype moves each vertex of the part in floats and stores it as a short.
                const double sx = static_cast<float>(std::sqrt(m[0] * m[0] + m[1] * m[1]));
                const double sy = static_cast<float>(std::sqrt(m[2] * m[2] + m[3] * m[3]));
                // The corners of the part's box bound where its vertices go; one unit more each
                // way covers rounding in floats and the cut to a whole number.
                for (double x : {p.box.x0, p.box.x1}) {
                    for (double y : {p.box.y0, p.box.y1}) {
                        // The scale multiplies the offset as well as the point. At scale 0.5 with
                        // offset 100, x = 200 goes to 0.5 * (0.5 * 200 + 100) = 100.
                        const double tx = sx * (double{m[0]} * x + double{m[2]} * y + m[4]);
                        const double ty = sy * (double{m[1]} * x + double{m[3]} * y + m[5]);
                        // Written as a negated <= so that a NaN is refused too. The limit of 32766
                        // leaves room for the extra unit within a short.
                        if (!(std::fabs(tx) <= 32766.0 && std::fabs(ty) <= 32766.0))
                            return Fail("moves or scales glyph " + std::to_string(part) +
                                        " out of the coordinate range");
                        box.Add(std::trunc(tx) - 1, std::trunc(ty) - 1);
                        box.Add(std::trunc(tx) + 1, std::trunc(ty) + 1);
                    }
                }
                vertices += p.vertices;
                if (vertices > kMaxGlyphVertices)
                    return Fail("has more than " + std::to_string(kMaxGlyphVertices) +
                                " outline vertices with its parts");
            }
            more = flags & (1 << 5);
        }
        // Stored after the last part has passed. Glyphs that use this one as a part then rely on
        // these sums and on the box instead of walking it again.
        g.vertices = vertices;
        g.parts = parts;
        g.depth = below;
        g.box = box;
        return true;
    }

    Window file_;
    std::uint64_t fontStart_ = 0;
    Table cmap_, loca_, head_, glyf_, hhea_, hmtx_, maxp_;
    // 0 for 16-bit halved offsets in loca, 1 for 32-bit ones; other values are refused.
    std::uint16_t longOffsets_ = 0;
    std::uint32_t numGlyphs_ = 0;
    // One entry more than there are glyphs, none lower than the one before it and none past the
    // end of glyf.
    std::vector<std::uint64_t> glyphStart_;
    Window map_;
    std::uint16_t mapFormat_ = 0;
    std::vector<Glyph> glyphs_;
    long bakedVertices_ = 0;
};

}  // namespace

// Uses a new Checker for each call, so nothing carries over from one font to the next. `reason`
// may be null, and is left as it was when the font passes.
bool CheckFontForBaking(std::span<const std::uint8_t> ttf, std::span<const CodepointRange> ranges,
                        std::string* reason) {
    Checker checker(ttf);
    if (checker.Run(ranges)) return true;
    if (reason) *reason = std::move(checker.reason);
    return false;
}

}  // namespace squish
