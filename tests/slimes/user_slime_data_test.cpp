// The save file's bytes stay those of the files players already have: a file the writer wrote
// before it was built on the JSON library is kept here byte for byte, with the records it was
// written from.
#include "slimes/user_slime_data.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace squish {
namespace {

// Every member, extreme and negative numbers, both booleans, quotes and backslashes, control
// characters (DEL is not escaped), UTF-8 of two to four bytes, a null list entry, an Id (never
// written), bytes that are not UTF-8, and a selection shared with the list.
UserSlimes RichExample() {
    auto quoted = std::make_shared<UserSlimeData>();
    quoted->slimeName = "Say \"hi\" to C:\\Slimes\\";
    quoted->colorCode = "00FF7FFF";
    quoted->slimeType = SlimeType::Glitter;
    quoted->slimeTexture = 7;
    quoted->decorationItem = 0;
    quoted->userCreated = true;
    quoted->price = std::numeric_limits<int>::min();
    quoted->isLocked = false;

    auto control = std::make_shared<UserSlimeData>();
    static constexpr char kControl[] = "tab\tnew\nret\rbs\bff\f\x01\x1f\x7f nul\0end";
    control->slimeName = std::string(kControl, sizeof kControl - 1);
    control->colorCode = "\x1b[0m/</script>";
    control->slimeType = SlimeType::Stony;
    control->slimeTexture = std::numeric_limits<int>::max();
    control->decorationItem = -42;
    control->userCreated = false;
    control->price = 0;
    control->isLocked = true;

    auto unicode = std::make_shared<UserSlimeData>();
    // "Grüne Qualle € 😀 スライム"
    unicode->slimeName =
        "Gr\xC3\xBCne Qualle \xE2\x82\xAC \xF0\x9F\x98\x80 \xE3\x82\xB9\xE3\x83\xA9\xE3\x82\xA4\xE3\x83\xA0";
    unicode->colorCode = "ff6f6fff";
    unicode->slimeType = SlimeType::AlienSkin;
    unicode->slimeTexture = -1;
    unicode->decorationItem = 123456789;
    unicode->price = 1000000000;
    unicode->isLocked = true;
    unicode->Id = 7;

    auto broken = std::make_shared<UserSlimeData>();
    broken->slimeName =
        "stray\xFF"
        "cut2\xC3"
        "x"
        "cut3\xE2\x82"
        "x"
        "cut4\xF0\x9F\x98"
        "x"
        "surrogate\xED\xA0\x80"
        "overlong\xC0\xAF"
        "end\xE2\x82";
    broken->colorCode = "\x80\xBF";

    UserSlimes data;
    data.UserCreatedSlimes = std::vector<std::shared_ptr<UserSlimeData>>{quoted, control, nullptr, unicode, broken};
    data.SelectedSlime = control;
    return data;
}

// What the hand-built writer made of RichExample(), byte for byte. Every byte that is not part
// of a well-formed UTF-8 sequence became one U+FFFD (EF BF BD).
const std::string kWrittenBefore =
    R"({"UserCreatedSlimes":[)"
    R"({"slimeName":"Say \"hi\" to C:\\Slimes\\","colorCode":"00FF7FFF","slimeType":11,"slimeTexture":7,)"
    R"("decorationItem":0,"userCreated":true,"price":-2147483648,"isLocked":false},)"
    R"({"slimeName":"tab\tnew\nret\rbs\bff\f\u0001\u001f)"
    "\x7F"
    R"( nul\u0000end","colorCode":"\u001b[0m/</script>","slimeType":8,"slimeTexture":2147483647,)"
    R"("decorationItem":-42,"userCreated":false,"price":0,"isLocked":true},)"
    R"({"slimeName":"Default Slime","colorCode":"FF6F6FFF","slimeType":0,"slimeTexture":0,"decorationItem":1,)"
    R"("userCreated":true,"price":1000,"isLocked":false},)"
    R"({"slimeName":"Gr)"
    "\xC3\xBC"
    R"(ne Qualle )"
    "\xE2\x82\xAC"
    R"( )"
    "\xF0\x9F\x98\x80"
    R"( )"
    "\xE3\x82\xB9\xE3\x83\xA9\xE3\x82\xA4\xE3\x83\xA0"
    R"(","colorCode":"ff6f6fff","slimeType":4,"slimeTexture":-1,"decorationItem":123456789,)"
    R"("userCreated":true,"price":1000000000,"isLocked":true},)"
    R"({"slimeName":"stray)"
    "\xEF\xBF\xBD"
    R"(cut2)"
    "\xEF\xBF\xBD"
    R"(xcut3)"
    "\xEF\xBF\xBD\xEF\xBF\xBD"
    R"(xcut4)"
    "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"
    R"(xsurrogate)"
    "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"
    R"(overlong)"
    "\xEF\xBF\xBD\xEF\xBF\xBD"
    R"(end)"
    "\xEF\xBF\xBD\xEF\xBF\xBD"
    R"(","colorCode":")"
    "\xEF\xBF\xBD\xEF\xBF\xBD"
    R"(","slimeType":0,"slimeTexture":0,"decorationItem":1,"userCreated":true,"price":1000,"isLocked":false}])"
    R"(,"SelectedSlime":{"slimeName":"tab\tnew\nret\rbs\bff\f\u0001\u001f)"
    "\x7F"
    R"( nul\u0000end","colorCode":"\u001b[0m/</script>","slimeType":8,"slimeTexture":2147483647,)"
    R"("decorationItem":-42,"userCreated":false,"price":0,"isLocked":true}})";

TEST(UserSlimeFile, WriterGivesTheBytesOfAFileWrittenBefore) {
    EXPECT_EQ(WriteUserSlimes(RichExample()), kWrittenBefore);
}

TEST(UserSlimeFile, AFileWrittenBeforeReadsAsItsRecordsAndWritesBackItsBytes) {
    std::string error;
    const std::optional<UserSlimes> loaded = ReadUserSlimes(kWrittenBefore, error);
    ASSERT_TRUE(loaded) << error;

    UserSlimes expected = RichExample();
    std::vector<std::shared_ptr<UserSlimeData>>& list = *expected.UserCreatedSlimes;
    list[2] = std::make_shared<UserSlimeData>();  // a null entry was written as a new record
    list[3]->Id.reset();
    list[4]->slimeName =
        "stray\xEF\xBF\xBD"
        "cut2\xEF\xBF\xBDxcut3\xEF\xBF\xBD\xEF\xBF\xBDxcut4\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"
        "xsurrogate\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBDoverlong\xEF\xBF\xBD\xEF\xBF\xBD"
        "end\xEF\xBF\xBD\xEF\xBF\xBD";
    list[4]->colorCode = "\xEF\xBF\xBD\xEF\xBF\xBD";
    EXPECT_EQ(*loaded, expected);

    EXPECT_EQ(WriteUserSlimes(*loaded), kWrittenBefore);
}

// Each byte that does not belong to a well-formed sequence is replaced on its own, also when
// it begins a sequence that is cut short (one U+FFFD per byte, never one per cut sequence).
TEST(UserSlimeFile, EveryByteOutsideAUtf8SequenceBecomesOneReplacementCharacter) {
    struct Case {
        const char* what;
        std::string name;
        std::string written;
    };
    const std::string r = "\xEF\xBF\xBD";
    const Case cases[] = {
        {"three-byte sequence cut after two",
         "a\xE2\x82"
         "b",
         "a" + r + r + "b"},
        {"four-byte sequence cut after three",
         "a\xF0\x9F\x98"
         "b",
         "a" + r + r + r + "b"},
        {"four-byte sequence cut after two",
         "a\xF0\x9F"
         "b",
         "a" + r + r + "b"},
        {"cut at the end", "a\xE2\x82", "a" + r + r},
        {"above U+10FFFF",
         "a\xF4\x90\x80\x80"
         "b",
         "a" + r + r + r + r + "b"},
        {"overlong three-byte slash",
         "a\xE0\x80\xAF"
         "b",
         "a" + r + r + r + "b"},
        {"lone lead byte", "\xC3", r},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UserSlimes data;
        data.SelectedSlime = std::make_shared<UserSlimeData>();
        data.SelectedSlime->slimeName = c.name;
        const std::string text = WriteUserSlimes(data);
        const std::string member = "\"slimeName\":\"" + c.written + "\",";
        EXPECT_NE(text.find(member), std::string::npos) << text;
    }
}

// Integer members take exactly the 32-bit integers written as digits; anything else fails the
// whole load and names the member.
TEST(UserSlimeFile, IntegerMembersAreThe32BitIntegersWrittenAsDigits) {
    struct Case {
        const char* text;
        std::optional<int> price;  // nothing: the file does not load
    };
    const Case cases[] = {
        {"-2147483648", std::numeric_limits<int>::min()},
        {"2147483647", std::numeric_limits<int>::max()},
        {"-0", 0},
        {"-2147483649", std::nullopt},
        {"4294967296", std::nullopt},
        {"18446744073709551616", std::nullopt},
        {"1.0", std::nullopt},
        {"-0.0", std::nullopt},
        {"1e3", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string error;
        const std::optional<UserSlimes> loaded =
            ReadUserSlimes(std::string(R"({"SelectedSlime":{"price":)") + c.text + "}}", error);
        ASSERT_EQ(loaded.has_value(), c.price.has_value()) << error;
        if (loaded)
            EXPECT_EQ(loaded->SelectedSlime->price, *c.price);
        else
            EXPECT_EQ(error, "SelectedSlime.price is not a 32-bit integer");
    }
}

}  // namespace
}  // namespace squish
