// Loading the interface font: a real font bakes as it always has, and a damaged one (cut short,
// or with offsets and counts that point outside its bytes) gives no atlas and one line that
// names the file and the fault, never a crash. The damaged fonts are DejaVu Sans with one fault
// put in.
#include <gtest/gtest.h>
#include <stb_truetype.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "content/font.h"
#include "frontend/gl/font_atlas.h"
#include "frontend/gl/font_check.h"
#include "tests/support/harness.h"

namespace squish {
namespace {

// Damages a real font in one place at a time, writes it to a temporary file and checks that the
// loader refuses it with a message naming the file and what is wrong. FontBytes finds tables and
// glyphs in the bytes, so each case can state its damage in terms of the font's structure. Other
// tests load the undamaged font, comparing its bake with fixed hashes and checking which glyph
// each character of a name gets. Those that need the system font are skipped where it isn't
// installed.
std::vector<std::uint8_t> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool HaveDejaVuSans() { return std::ifstream(kDefaultFontPath, std::ios::binary).good(); }

// DejaVu Sans's bytes and where its parts lie, found with stb_truetype while the bytes are whole.
class FontBytes {
public:
    // stbtt_InitFont keeps the pointer to the buffer and doesn't copy it, so info_ reads whatever
    // bytes holds at the time. Glyph numbers must therefore be looked up before the vector is
    // reallocated, and copying is ruled out below because a copy's info_ would still point at the
    // first object's buffer.
    explicit FontBytes(std::vector<std::uint8_t> b) : bytes(std::move(b)) { stbtt_InitFont(&info_, bytes.data(), 0); }
    FontBytes(const FontBytes&) = delete;
    FontBytes& operator=(const FontBytes&) = delete;

    // TrueType numbers are big-endian: the bytes 0x01 0x02 read as 0x0102. There is no range
    // check, so offsets must lie inside the present bytes.
    std::uint16_t Get16(std::size_t at) const { return static_cast<std::uint16_t>(bytes[at] << 8 | bytes[at + 1]); }
    std::uint32_t Get32(std::size_t at) const { return static_cast<std::uint32_t>(Get16(at)) << 16 | Get16(at + 2); }
    // Only the low 16 bits of v are stored, so callers can pass the result of 32-bit arithmetic or
    // a masked value as it is.
    void Put16(std::size_t at, std::uint32_t v) {
        bytes[at] = static_cast<std::uint8_t>(v >> 8);
        bytes[at + 1] = static_cast<std::uint8_t>(v);
    }
    void Put32(std::size_t at, std::uint32_t v) {
        Put16(at, v >> 16);
        Put16(at + 2, v & 0xFFFF);
    }

    // The table directory's entry for `tag` (tag, checksum, offset, length).
    std::size_t Entry(std::string_view tag) const {
        // The file header is 12 bytes long with the table count at byte 4, and each directory
        // entry takes 16 bytes, so the third entry starts at 12 + 2 * 16 = 44. The comparison
        // reads four characters, so a tag must have that many.
        const int count = Get16(4);
        for (int i = 0; i < count; ++i) {
            const std::size_t entry = 12 + 16 * static_cast<std::size_t>(i);
            if (std::memcmp(&bytes[entry], tag.data(), 4) == 0) return entry;
        }
        // ADD_FAILURE marks the test as failed but doesn't leave the function, so a value still
        // has to be returned.
        ADD_FAILURE() << "no table " << tag;
        return 0;
    }
    // Offset and length are read from the directory on each call, so a case that patches an entry
    // sees the patched value from then on.
    std::size_t Table(std::string_view tag) const { return Get32(Entry(tag) + 8); }
    std::uint32_t TableLength(std::string_view tag) const { return Get32(Entry(tag) + 12); }

    int Glyph(int codepoint) const { return stbtt_FindGlyphIndex(&info_, codepoint); }
    // DejaVu Sans has long 'loca' offsets.
    std::size_t LocaEntry(int glyph) const { return Table("loca") + 4 * static_cast<std::size_t>(glyph); }
    std::size_t GlyphAt(int glyph) const { return Table("glyf") + Get32(LocaEntry(glyph)); }
    // Where a simple glyph's flags start, and where its coordinates start.
    std::size_t FlagsAt(int glyph) const {
        // A simple glyph has a 10 byte header, a 2 byte end point for each contour, the 2 byte
        // instruction length, the instructions and then the flags. With two contours the length is
        // at g + 14 and the flags start at g + 16 plus that length.
        const std::size_t g = GlyphAt(glyph);
        const int contours = Get16(g);
        return g + 10 + 2 * static_cast<std::size_t>(contours) + 2 + Get16(g + 10 + 2 * contours);
    }
    std::size_t CoordinatesAt(int glyph) const {
        const std::size_t g = GlyphAt(glyph);
        const int contours = Get16(g);
        // End points are indexes counted from 0, so the last contour's end point plus one is the
        // number of points.
        const int points = 1 + Get16(g + 10 + 2 * (contours - 1));
        std::size_t at = FlagsAt(glyph);
        for (int i = 0; i < points;) {
            const std::uint8_t flag = bytes[at++];
            // Bit 8 means that the next byte says how often the flag is repeated. A repeat of 3
            // covers four points with two bytes, so the flags can't be skipped by counting points
            // alone.
            const int repeat = (flag & 8) ? bytes[at++] : 0;
            i += 1 + repeat;
        }
        return at;
    }
    // Makes `glyph` end at byte `end` of the file (the next glyph starts there).
    void EndGlyphAt(int glyph, std::size_t end) {
        // A glyph has no length of its own: it ends where the next 'loca' entry points. Those
        // entries count from the start of 'glyf', hence the subtraction.
        Put32(LocaEntry(glyph + 1), static_cast<std::uint32_t>(end - Table("glyf")));
    }
    // The offsets of the character maps that stb_truetype may choose (Unicode ones).
    std::vector<std::size_t> UnicodeMapOffsets() const {
        std::vector<std::size_t> out;
        const std::size_t cmap = Table("cmap");
        for (int i = 0; i < Get16(cmap + 2); ++i) {
            // The 'cmap' table opens with 4 bytes, followed by records of 8: platform, encoding
            // and a 32-bit offset.
            const std::size_t record = cmap + 4 + 8 * static_cast<std::size_t>(i);
            const int platform = Get16(record), encoding = Get16(record + 2);
            // What is collected is the position of each record's offset field, not the offset
            // itself. A caller can overwrite it, or read it with Get32 and add the start of 'cmap'
            // to reach the map.
            if (platform == 0 || (platform == 3 && (encoding == 1 || encoding == 10))) out.push_back(record + 4);
        }
        return out;
    }

    // Public so that a case can cut, grow or replace the whole buffer as well as patch values in
    // it.
    std::vector<std::uint8_t> bytes;

private:
    stbtt_fontinfo info_{};
};

struct DamageCase {
    const char* name;
    std::function<void(FontBytes&)> damage;
    const char* fault;  // part of the reason given
};

// GoogleTest finds this by its name and uses it to print the parameter; otherwise a failure would
// show the struct as raw bytes.
void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.name; }

class DamagedFont : public ::testing::TestWithParam<DamageCase> {};

TEST_P(DamagedFont, GivesNoAtlasAndOneLineNamingTheFileAndTheFault) {
    if (!HaveDejaVuSans()) GTEST_SKIP() << "needs " << kDefaultFontPath << " (fonts-dejavu-core)";
    FontBytes font(ReadFile(kDefaultFontPath));
    // The font is whole up to this point, so a case can use its tables to find the place to
    // damage.
    GetParam().damage(font);
    test::TempDir dir;
    const std::string path = dir.File("damaged.ttf");
    // The size is passed along because font data contains zero bytes, at which a plain C string
    // would end.
    dir.Write("damaged.ttf", std::string_view(reinterpret_cast<const char*>(font.bytes.data()), font.bytes.size()));

    std::string error;
    const std::unique_ptr<FontAtlas> atlas = FontAtlas::Load(path, &error);
    EXPECT_EQ(atlas, nullptr);
    // rfind with position 0 can match only at the start, so this checks for a prefix.
    EXPECT_EQ(error.rfind("font " + path + ": ", 0), 0u) << error;
    EXPECT_NE(error.find(GetParam().fault), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
}

// Several expected messages contain figures of the installed font, such as 20 tables, 6253 glyphs
// or glyph 36 for 'A', and they hold only for a font file with the same layout. A new case needs a
// unique name made of letters and digits, since it becomes part of the test's name.
const DamageCase kDamageCases[] = {
    {"Empty", [](FontBytes& f) { f.bytes.clear(); }, "is empty"},
    {"NotAFont",
     [](FontBytes& f) {
         const std::string_view text = "squish: this is a note, not a font\n";
         f.bytes.assign(text.begin(), text.end());
     },
     "is not a TrueType font"},
    {"CutAt3Bytes", [](FontBytes& f) { f.bytes.resize(3); }, "is not a TrueType font (3 bytes)"},
    {"CutAt11Bytes", [](FontBytes& f) { f.bytes.resize(11); }, "font header (at byte 0) that runs past the end"},
    {"CutAt100Bytes", [](FontBytes& f) { f.bytes.resize(100); }, "table directory (20 tables) that runs past"},
    {"CutAt20000Bytes", [](FontBytes& f) { f.bytes.resize(20000); }, "runs past the end of the file (20000 bytes)"},
    {"CutInsideGlyf", [](FontBytes& f) { f.bytes.resize(f.Table("glyf") + 1000); }, "'glyf' table"},
    {"CutOneByteShort", [](FontBytes& f) { f.bytes.pop_back(); }, "'prep' table"},
    {"LargerThanAFontMayBe", [](FontBytes& f) { f.bytes.resize(kMaxFontFileBytes + 1); }, "is larger than 64 MiB"},
    {"DirectoryPointsPastTheEnd",
     [](FontBytes& f) { f.Put32(f.Entry("glyf") + 8, static_cast<std::uint32_t>(f.bytes.size()) + 16); },
     "'glyf' table"},
    {"DirectoryLengthWrapsAround", [](FontBytes& f) { f.Put32(f.Entry("loca") + 12, 0xFFFFFFFFu); },
     "'loca' table (bytes 655612 to 4295622907)"},
    {"NoGlyfTable", [](FontBytes& f) { std::memcpy(&f.bytes[f.Entry("glyf")], "glyx", 4); }, "has no 'glyf' table"},
    {"HeadCutShort", [](FontBytes& f) { f.Put32(f.Entry("head") + 12, 50); }, "'head' table cut short"},
    {"UnknownLocaFormat", [](FontBytes& f) { f.Put16(f.Table("head") + 50, 7); }, "unknown 'loca' format"},
    {"NoLineHeight", [](FontBytes& f) { f.Put16(f.Table("hhea") + 6, f.Get16(f.Table("hhea") + 4)); },
     "has no line height"},
    {"MoreMetricsThanHmtxHolds", [](FontBytes& f) { f.Put16(f.Table("maxp") + 4, 0xFFFF); },
     "'hmtx' table of 24982 bytes, too short"},
    {"NoHorizontalMetrics", [](FontBytes& f) { f.Put16(f.Table("hhea") + 34, 0); }, "no horizontal metrics"},
    {"MoreMapsThanCmapHolds", [](FontBytes& f) { f.Put16(f.Table("cmap") + 2, 0xFFFF); }, "lists 65535 maps"},
    {"MapOutsideCmap",
     [](FontBytes& f) {
         // Every Unicode map is redirected, so the one that gets chosen is bad whichever it is.
         for (std::size_t at : f.UnicodeMapOffsets()) f.Put32(at, f.TableLength("cmap") + 100);
     },
     "character map that lies outside its 'cmap' table"},
    {"MapOfMoreGroupsThanCmapHolds",
     [](FontBytes& f) {
         // stb_truetype takes the last Unicode map, here the full-repertoire one of format 12.
         const std::size_t map = f.Table("cmap") + f.Get32(f.UnicodeMapOffsets().back());
         // A failed ASSERT leaves only this lambda. The test then goes on with the font unpatched,
         // and the missing error shows up as further failures.
         ASSERT_EQ(f.Get16(map), 12);
         // In format 12 the number of groups is the 32-bit value at byte 12, after format,
         // reserved field, length and language.
         f.Put32(map + 12, 0x10000000u);
     },
     "groups that runs past"},
    {"MapInAnUnreadableFormat",
     [](FontBytes& f) { f.Put16(f.Table("cmap") + f.Get32(f.UnicodeMapOffsets().back()), 2); }, "format 2"},
    {"MapToAGlyphPastTheLast",
     [](FontBytes& f) {
         const std::size_t map = f.Table("cmap") + f.Get32(f.UnicodeMapOffsets().back());
         // The groups start after a 16 byte header, and each holds first character, last character
         // and first glyph, so the glyph is 8 bytes into the group.
         f.Put32(map + 16 + 8, 60000);  // the first group's first glyph
     },
     "but has 6253 glyphs"},
    {"LocaPointsPastGlyf", [](FontBytes& f) { f.Put32(f.LocaEntry(f.Glyph('A') + 1), f.TableLength("glyf") + 2); },
     "'loca' table that points past the 'glyf' table (glyph 37"},
    {"LocaGoesBackwards",
     [](FontBytes& f) { f.Put32(f.LocaEntry(f.Glyph('A') + 1), f.Get32(f.LocaEntry(f.Glyph('A'))) - 2); },
     "goes backwards at glyph 37"},
    {"GlyphCutBelowItsHeader", [](FontBytes& f) { f.EndGlyphAt(f.Glyph('A'), f.GlyphAt(f.Glyph('A')) + 6); },
     "glyph 36 (U+0041) is cut short (6 bytes)"},
    {"GlyphPointCountRunsPastItsBytes",
     [](FontBytes& f) {
         const std::size_t g = f.GlyphAt(f.Glyph('A'));
         // The last contour's end point determines the point count: 0xFFF0 is 65520, which makes
         // 65521 points.
         f.Put16(g + 10 + 2 * (f.Get16(g) - 1), 0xFFF0);  // the last contour ends at point 65520
     },
     "glyph 36 (U+0041) has flags for 65521 points that run past its bytes"},
    {"GlyphFlagsRunPastItsBytes", [](FontBytes& f) { f.EndGlyphAt(f.Glyph('A'), f.FlagsAt(f.Glyph('A')) + 1); },
     "glyph 36 (U+0041) has flags for"},
    {"GlyphCoordinatesRunPastItsBytes",
     [](FontBytes& f) { f.EndGlyphAt(f.Glyph('A'), f.CoordinatesAt(f.Glyph('A')) + 3); },
     "glyph 36 (U+0041) has coordinates for"},
    {"GlyphInstructionsRunPastItsBytes",
     [](FontBytes& f) {
         const std::size_t g = f.GlyphAt(f.Glyph('A'));
         // The instruction length follows the end points, so this is the field at 10 + 2 *
         // contours, set to its maximum of 65535.
         f.Put16(g + 10 + 2 * f.Get16(g), 0xFFFF);
     },
     "glyph 36 (U+0041) has instructions that run past its bytes"},
    {"GlyphBoxTurnedInsideOut",
     [](FontBytes& f) {
         const std::size_t g = f.GlyphAt(f.Glyph('A'));
         // The header holds the contour count at 0, then xMin, yMin, xMax and yMax at 2, 4, 6 and
         // 8. One more than xMax is the smallest value that turns the box over.
         f.Put16(g + 2, f.Get16(g + 6) + 1);  // xMin past xMax
     },
     "glyph 36 (U+0041) has a bounding box turned inside out"},
    {"GlyphOutlineLeavesItsBox",
     [](FontBytes& f) {
         const std::size_t g = f.GlyphAt(f.Glyph('A'));
         // The box is lowered while the points stay where they are, so the topmost points end up
         // outside it.
         f.Put16(g + 8, f.Get16(g + 8) - 100);  // yMax 100 units below the apex
     },
     "glyph 36 (U+0041) has an outline that leaves its box"},
    {"CompositeTakesItself",
     [](FontBytes& f) { f.Put16(f.GlyphAt(f.Glyph(0xC1)) + 12, static_cast<std::uint32_t>(f.Glyph(0xC1))); },
     "glyph 131 (U+00C1) takes itself as a part"},
    {"CompositesTakeEachOther",
     [](FontBytes& f) {
         // In a composite glyph the first part's flags are at byte 10 and its glyph number at byte
         // 12. Each glyph is made to name the other, a loop of two that a check for a glyph naming
         // itself wouldn't find.
         const int aAcute = f.Glyph(0xC1), eAcute = f.Glyph(0xE9);
         f.Put16(f.GlyphAt(aAcute) + 12, static_cast<std::uint32_t>(eAcute));
         f.Put16(f.GlyphAt(eAcute) + 12, static_cast<std::uint32_t>(aAcute));
     },
     "glyph 131 (U+00C1) has a part, glyph 171, that takes glyph 131 as a part, which takes it back in turn"},
    {"CompositePartPastTheLastGlyph", [](FontBytes& f) { f.Put16(f.GlyphAt(f.Glyph(0xC1)) + 12, 0xFFFF); },
     "takes glyph 65535 as a part, but the font has 6253 glyphs"},
    {"CompositePlacedByMatchingPoints",
     [](FontBytes& f) {
         const std::size_t flags = f.GlyphAt(f.Glyph(0xC1)) + 10;
         // Bit 2 of a part's flags says that its arguments are x and y offsets. With the bit
         // cleared they are point numbers to be matched.
         f.Put16(flags, f.Get16(flags) & ~2u);
     },
     "places a part by matching points"},
    {"CompositePartsRunPastItsBytes", [](FontBytes& f) { f.EndGlyphAt(f.Glyph(0xC1), f.GlyphAt(f.Glyph(0xC1)) + 12); },
     "glyph 131 (U+00C1) has parts that run past its bytes"},
};

// The name of each case becomes the test's suffix, so a single case can be run with a filter.
INSTANTIATE_TEST_SUITE_P(Faults, DamagedFont, ::testing::ValuesIn(kDamageCases),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(FontAtlas, AMissingFileCannotBeRead) {
    test::TempDir dir;
    std::string error;
    EXPECT_EQ(FontAtlas::Load(dir.File("none.ttf"), &error), nullptr);
    // The whole message is compared here, not just a part as in the damage cases, because nothing
    // in it depends on the font.
    EXPECT_EQ(error, "font " + dir.File("none.ttf") + ": cannot be read");
}

// The last parameter is the running hash: passing an earlier result chains several blocks into one
// value. With no bytes the given hash comes back unchanged. The multiplication is meant to wrap at
// 64 bits, which unsigned arithmetic guarantees.
std::uint64_t Fnv1a(const void* data, std::size_t size, std::uint64_t hash = 1469598103934665603ull) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) hash = (hash ^ bytes[i]) * 1099511628211ull;
    return hash;
}

// The hashes of what the loader gives for DejaVu Sans 2.37 (Debian's fonts-dejavu-core): the
// atlas's bytes, and the metrics and each ASCII and Latin-1 character's quad and advance at the
// bake size. They pin the bake: checking fonts must not change it. (They were taken again when
// the atlas grew from Latin-1 to the ranges in font_atlas.cpp.)
TEST(FontAtlas, DejaVuSansBakesAsBeforeFontsWereChecked) {
    if (!HaveDejaVuSans()) GTEST_SKIP() << "needs " << kDefaultFontPath << " (fonts-dejavu-core)";
    std::string error;
    const std::unique_ptr<FontAtlas> atlas = FontAtlas::Load(kDefaultFontPath, &error);
    ASSERT_NE(atlas, nullptr) << error;
    EXPECT_EQ(Fnv1a(atlas->pixels().data(), atlas->pixels().size()), 0xaec110b9e8dabc3eull);

    // Gathered in an array so that the three floats are hashed as one block; their order is part
    // of the pinned value.
    const float metrics[3] = {atlas->Ascent(64), atlas->Descent(64), atlas->LineHeight(64)};
    std::uint64_t hash = Fnv1a(metrics, sizeof metrics);
    for (std::uint32_t c = 32; c < 256; ++c) {
        // Skips the control characters from 127 to 159, which have no glyph to draw.
        if (c > 126 && c < 160) continue;
        std::string text;
        if (c < 0x80) {
            text += static_cast<char>(c);
        } else {
            // Characters from 0x80 up take two UTF-8 bytes. For 0xE9 these are 0xC0 | 3 = 0xC3 and
            // 0x80 | 0x29 = 0xA9.
            text += static_cast<char>(0xC0 | (c >> 6));
            text += static_cast<char>(0x80 | (c & 0x3F));
        }
        std::vector<GlyphQuad> quads;
        const float end = atlas->LayoutLine(text, 64.0f, {0, 0}, quads);
        hash = Fnv1a(&end, sizeof end, hash);
        // The struct is hashed as raw memory, so adding, removing or reordering fields of
        // GlyphQuad changes the result even if the glyphs look the same.
        for (const GlyphQuad& q : quads) hash = Fnv1a(&q, sizeof q, hash);
    }
    EXPECT_EQ(hash, 0xf32098b219fced41ull);
}

// What a name shows, character by character: its own glyph where the atlas has one, the
// replacement sign where it has none, and never nothing.
class FontNames : public ::testing::Test {
protected:
    // The font is baked once for the whole suite. release() hands ownership to the raw pointer,
    // which TearDownTestSuite deletes; it stays null when the font isn't there.
    static void SetUpTestSuite() {
        if (HaveDejaVuSans()) atlas_ = FontAtlas::Load(kDefaultFontPath).release();
    }
    static void TearDownTestSuite() {
        delete atlas_;
        atlas_ = nullptr;
    }
    void SetUp() override {
        // A skip in SetUp keeps the test body from running, so the tests can use atlas_ without
        // checking it.
        if (!atlas_) GTEST_SKIP() << "needs " << kDefaultFontPath << " (fonts-dejavu-core)";
    }
    // The quads of `text` at the bake size, each as its atlas rectangle.
    static std::vector<std::vector<float>> Quads(std::string_view text) {
        std::vector<GlyphQuad> quads;
        atlas_->LayoutLine(text, 64.0f, {0, 0}, quads);
        std::vector<std::vector<float>> out;
        // Position and size on the line are left out, so two characters compare equal exactly when
        // they are drawn from the same part of the atlas.
        for (const GlyphQuad& q : quads) out.push_back({q.u0, q.v0, q.u1, q.v1});
        return out;
    }
    static inline FontAtlas* atlas_ = nullptr;
};

TEST_F(FontNames, LettersOfOtherScriptsHaveGlyphsOfTheirOwn) {
    // These bytes are U+FFFD, the replacement sign itself, which serves as the reference for a
    // character without a glyph.
    const auto replacement = Quads("\xEF\xBF\xBD");
    ASSERT_EQ(replacement.size(), 1u);
    const auto question = Quads("?");
    for (const char* letter : {"\xC5\x81", "\xC4\x99", "\xCE\xA9", "\xD0\x96", "\xE1\xBB\x87", "\xE2\x80\x94",
                               "\xE2\x82\xAC", "\xE2\x99\xA5", "\xE2\x98\x85", "\xE2\x9C\xBF"}) {
        SCOPED_TRACE(letter);  // Ł ę Ω Ж ệ — € ♥ ★ ✿
        const auto quads = Quads(letter);
        ASSERT_EQ(quads.size(), 1u);
        EXPECT_NE(quads, replacement);
        EXPECT_NE(quads, question);
    }
    EXPECT_NE(Quads("\xC5\x81"), Quads("\xD0\x96")) << "different letters, different glyphs";
}

TEST_F(FontNames, CharactersWithoutAGlyphShowTheReplacementSign) {
    const auto replacement = Quads("\xEF\xBF\xBD");
    struct Case {
        const char* name;
        const char* text;
    };
    // Well-formed characters that the atlas lacks and malformed bytes must give the same result.
    // The three bytes of a cut emoji have to yield one sign in all, since the reference holds a
    // single quad.
    for (const Case& c : {Case{"kana", "\xE3\x82\xB9"}, Case{"han", "\xE5\x90\x8D"}, Case{"emoji", "\xF0\x9F\x90\xA2"},
                          Case{"cut short", "\xF0\x9F\x90"}, Case{"stray continuation", "\x80"},
                          Case{"unassigned", "\xF4\x8F\xBF\xBF"}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Quads(c.text), replacement);
        EXPECT_GT(atlas_->MeasureLine(c.text, 64.0f), 0.0f) << "the sign takes room";
    }
}

TEST_F(FontNames, ANameOfTwentyFourCharactersLaysOutOneQuadEach) {
    const std::string name =
        "\xC5\xBB\xC3\xB3\xC5\x82w \xD0\xA1\xD0\xBB\xD0\xB8\xD0\xB7\xD1\x8C "
        "\xE3\x82\xB9\xE3\x83\xA9 \xF0\x9F\x90\xA2 \xE2\x99\xA5 Mochi!";  // 24 code points
    size_t count = 0;
    // NextCodepoint moves i past the character it reads, so the loop header only has to count.
    for (size_t i = 0; i < name.size(); ++count) NextCodepoint(name, i);
    ASSERT_EQ(count, 24u);
    std::vector<GlyphQuad> quads;
    const float end = atlas_->LayoutLine(name, 32.0f, {10, 0}, quads);
    // The characters without a glyph count too, since each is drawn as one replacement sign; only
    // the spaces give no quad.
    EXPECT_EQ(quads.size(), 24u - 5u) << "every character but the five spaces draws";
    // LayoutLine returns the pen's final x, which includes the starting 10, while MeasureLine
    // gives the width alone.
    EXPECT_NEAR(end - 10.0f, atlas_->MeasureLine(name, 32.0f), 1e-3f);
}

}  // namespace
}  // namespace squish
