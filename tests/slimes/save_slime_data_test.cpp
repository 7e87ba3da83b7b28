/*
 * Checks how the player's slimes are saved to and loaded from one JSON file, down to the exact
 * bytes. The tests build a container with the two helper functions, save it through the static
 * `SaveSlimeData` calls or write raw text themselves, then compare the file, the load result and
 * the log. They share the static `dataPath`, which the fixture points into the test's own data
 * folder before each test. A load has three outcomes here: loaded, failed with one error line, or
 * nothing to load.
 */
#include "slimes/save_slime_data.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/storage.h"
#include "tests/support/harness.h"

namespace squish {
namespace {

using Status = SaveSlimeData::LoadResult::Status;

// The text of an empty list plus a default record. It serves as the expected output for an empty
// container and as raw material for the input cases, so a changed default in `UserSlimeData` or a
// changed member order breaks many tests at once.
const std::string kExample =
    R"({"UserCreatedSlimes":[],"SelectedSlime":{"slimeName":"Default Slime","colorCode":"FF6F6FFF",)"
    R"("slimeType":0,"slimeTexture":0,"decorationItem":1,"userCreated":true,"price":1000,"isLocked":false}})";

// Members without a parameter keep the struct's defaults (colour, decoration, price and flags),
// and the expected texts below depend on those values.
std::shared_ptr<UserSlimeData> Record(std::string name, SlimeType type = SlimeType::Classic, int texture = 0) {
    auto r = std::make_shared<UserSlimeData>();
    r->slimeName = std::move(name);
    r->slimeType = type;
    r->slimeTexture = texture;
    return r;
}

// The same pointer may be passed in the list and as the selection; several tests do so to cover a
// selected slime that is also a list entry.
UserSlimes Container(std::vector<std::shared_ptr<UserSlimeData>> list, std::shared_ptr<UserSlimeData> selected) {
    UserSlimes s;
    s.UserCreatedSlimes = std::move(list);
    s.SelectedSlime = std::move(selected);
    return s;
}

// The save file lives in the fixture's data folder; the write-failure hook is off afterwards.
class SaveSlimeDataTest : public test::EngineTest {
protected:
    void SetUp() override { SaveSlimeData::dataPath = data.File("CharacterData.txt"); }
    // The write-failure limit is set through a free function, not through the fixture, so it has
    // to be cleared even when a test ends early on a failed ASSERT. Otherwise writes in later
    // tests would fail too.
    void TearDown() override {
        SetWriteFailureAfterBytes(-1);
        EngineTest::TearDown();
    }
    std::string File() const { return data.Read("CharacterData.txt"); }
    void WriteFile(std::string_view bytes) const { data.Write("CharacterData.txt", bytes); }
    // Directory iteration has no defined order, so compare the result directly only when at most
    // one entry is expected.
    std::vector<std::string> Files() const {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(data.path())) names.push_back(e.path().filename());
        return names;
    }
};

TEST_F(SaveSlimeDataTest, TheExampleContainerHasExactlyTheseBytes) {
    ASSERT_TRUE(SaveSlimeData::SaveSlimes(Container({}, std::make_shared<UserSlimeData>())));
    EXPECT_EQ(File(), kExample);
    // No list and no selection are written the same way.
    ASSERT_TRUE(SaveSlimeData::SaveSlimes(UserSlimes{}));
    // An absent list comes out as `[]` and a null selection as a default record, so a reader
    // cannot tell them from an empty list and an explicit default.
    EXPECT_EQ(File(), kExample);
}

// Each member of the first record differs from its default, so a member that was skipped or
// written from a constant would show. The type is written as its number: Glitter becomes 11.
TEST_F(SaveSlimeDataTest, RecordsAreWrittenInListOrderWithEveryMember) {
    auto designed = Record("Blue", SlimeType::Glitter, 7);
    designed->colorCode = "0000FFFF";
    designed->decorationItem = 0;
    designed->price = -3;
    designed->isLocked = true;
    designed->userCreated = false;
    designed->Id = 42;  // never written
    auto unnamed = Record("");
    ASSERT_TRUE(SaveSlimeData::SaveSlimes(Container({designed, unnamed}, unnamed)));
    // `unnamed` is the second list entry and also the selection, so this text is expected twice.
    // An empty name is written as it is, not replaced by the default name.
    const std::string unnamedText =
        R"({"slimeName":"","colorCode":"FF6F6FFF","slimeType":0,"slimeTexture":0,"decorationItem":1,)"
        R"("userCreated":true,"price":1000,"isLocked":false})";
    EXPECT_EQ(File(),
              R"({"UserCreatedSlimes":[{"slimeName":"Blue","colorCode":"0000FFFF","slimeType":11,"slimeTexture":7,)"
              R"("decorationItem":0,"userCreated":false,"price":-3,"isLocked":true},)" +
                  unnamedText + R"(],"SelectedSlime":)" + unnamedText + "}");
}

TEST_F(SaveSlimeDataTest, FirstStartWritesTheEmptyContainerAndGivesNothing) {
    ASSERT_FALSE(FileExists(SaveSlimeData::dataPath));
    const auto first = SaveSlimeData::LoadSlimes();
    // The load that creates the file still reports Nothing; only the second call finds the file
    // and returns it as loaded.
    EXPECT_EQ(first.status, Status::Nothing);
    EXPECT_EQ(File(), kExample);
    EXPECT_TRUE(Log::Lines().empty());

    const auto second = SaveSlimeData::LoadSlimes();
    ASSERT_TRUE(second.loaded());
    ASSERT_TRUE(second.slimes.UserCreatedSlimes.has_value());
    EXPECT_TRUE(second.slimes.UserCreatedSlimes->empty());
    ASSERT_NE(second.slimes.SelectedSlime, nullptr);
    EXPECT_EQ(*second.slimes.SelectedSlime, UserSlimeData{});
}

// The load writes the empty container where it was asked to look, never at the shared path.
TEST_F(SaveSlimeDataTest, LoadingAMissingFileWritesTheEmptyContainerAtThatPath) {
    // The trailing space makes this file differ from the default text, so a stray write of the
    // empty container to the shared path would be noticed.
    WriteFile(kExample + " ");  // the shared path holds a file that must stay as it is
    const std::string elsewhere = data.File("other/CharacterData.txt");
    const auto result = SaveSlimeData::LoadCharacter(elsewhere);
    EXPECT_EQ(result.status, Status::Nothing);
    EXPECT_EQ(data.Read("other/CharacterData.txt"), kExample);
    EXPECT_EQ(File(), kExample + " ");
    EXPECT_TRUE(Log::Lines().empty());
}

// A save file the read refuses fails the load like one that does not parse, with one error line
// naming the file, and stays where it is as it is.
TEST_F(SaveSlimeDataTest, AFileThatIsNoRegularFileOfSaneSizeFailsTheLoadAndStays) {
    const std::string& path = SaveSlimeData::dataPath;
    struct stat st {};
    // `lstat` looks at the link itself, where `stat` would follow it and report the device behind
    // it. A missing path gives 0, which matches none of the expected kinds.
    const auto kind = [&] { return ::lstat(path.c_str(), &st) == 0 ? (st.st_mode & S_IFMT) : 0; };
    struct Case {
        const char* name;
        std::function<void()> make;
        mode_t kind;
    };
    const Case cases[] = {
        {"link to /dev/zero", [&] { ASSERT_EQ(::symlink("/dev/zero", path.c_str()), 0); }, S_IFLNK},
        {"folder", [&] { std::filesystem::create_directory(path); }, S_IFDIR},
        {"oversize",
         [&] {
             const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
             ASSERT_GE(fd, 0);
             // One byte above the limit, the smallest size that must be refused.
             EXPECT_EQ(::ftruncate(fd, static_cast<off_t>(SaveSlimeData::kMaxFileBytes) + 1), 0);  // sparse
             ::close(fd);
         },
         S_IFREG},
        {"fifo", [&] { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); }, S_IFIFO},
    };
    ::alarm(30);  // a read that blocks on the FIFO ends the program instead of hanging the suite
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Log::Clear();
        // The previous case's entry must go first, since `symlink`, `mkfifo` and the folder need a
        // free name. For a link, `remove_all` removes the link and not its target.
        std::filesystem::remove_all(path);
        // A failed ASSERT inside the lambda leaves only the lambda, so the checks below still run
        // for that case.
        c.make();
        const auto result = SaveSlimeData::LoadSlimes();
        EXPECT_TRUE(result.failed());
        ASSERT_EQ(Log::Errors().size(), 1u);
        EXPECT_EQ(Log::Lines().size(), 1u);
        EXPECT_NE(Log::Errors()[0].find(path), std::string::npos) << Log::Errors()[0];
        EXPECT_EQ(kind(), c.kind);
    }
    ::alarm(0);
}

TEST_F(SaveSlimeDataTest, ReadingAcceptsTheFormsOtherWritersUse) {
    auto glitter = Record("G", SlimeType::Glitter, 20);
    struct Case {
        const char* what;
        std::string text;
        UserSlimes expected;
    };
    // Closes the record only; the case that uses it adds the brace of the container.
    const std::string tail = R"("decorationItem":1,"userCreated":true,"price":1000,"isLocked":false})";
    // Missing and null members both take their defaults: a null list reads as an empty list, and
    // `{}` inside the list becomes a full default record. Unknown members are skipped whatever
    // they hold, including nested objects, and `Id` is ignored whether it is a number or null.
    const Case cases[] = {
        {"byte-order mark", "\xEF\xBB\xBF" + kExample, Container({}, Record("Default Slime"))},
        {"{}", "{}", Container({}, Record("Default Slime"))},
        {"members in any order",
         R"({"SelectedSlime":{"isLocked":false,"price":1000,"slimeTexture":20,"slimeType":11,"slimeName":"G",)"
         R"("userCreated":true,"decorationItem":1,"colorCode":"FF6F6FFF"},"UserCreatedSlimes":[]})",
         Container({}, glitter)},
        {"unknown members and Id",
         R"({"Id":1,"UserCreatedSlimes":[{"Id":7,"slimeName":"G","slimeType":11,"slimeTexture":20,"extra":{"a":[1]}}],)"
         R"("SelectedSlime":{"Id":null,"slimeName":"Default Slime"},"version":2})",
         Container({glitter}, Record("Default Slime"))},
        {"missing members", R"({"UserCreatedSlimes":[{},{"slimeName":"G","slimeType":11,"slimeTexture":20}]})",
         Container({Record("Default Slime"), glitter}, Record("Default Slime"))},
        {"null members", R"({"UserCreatedSlimes":null,"SelectedSlime":{"slimeName":null,"price":null}})",
         Container({}, Record("Default Slime"))},
        {"white space and \\u escapes",
         " {\n \"SelectedSlime\" : {\"slimeName\":\"\\u0047\",\"slimeType\":11,\"slimeTexture\":20," + tail + " }\r\n",
         Container({}, glitter)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Log::Clear();
        WriteFile(c.text);
        const auto result = SaveSlimeData::LoadSlimes();
        ASSERT_TRUE(result.loaded()) << (Log::Errors().empty() ? "" : Log::Errors()[0]);
        // The loaded records are new objects, so this equality has to compare record contents, not
        // pointers.
        EXPECT_EQ(result.slimes, c.expected) << WriteUserSlimes(result.slimes);
        EXPECT_EQ(File(), c.text);  // reading never rewrites
        EXPECT_TRUE(Log::Lines().empty());
    }
}

// `Id` is dropped on reading already, so the optional stays empty. What is written back is exactly
// the default text, without `Id` or `x`.
TEST_F(SaveSlimeDataTest, TheNextSaveDropsUnknownMembers) {
    WriteFile(R"({"UserCreatedSlimes":[],"SelectedSlime":{"Id":5,"slimeName":"Default Slime"},"x":1})");
    const auto result = SaveSlimeData::LoadSlimes();
    ASSERT_TRUE(result.loaded());
    EXPECT_FALSE(result.slimes.SelectedSlime->Id.has_value());
    ASSERT_TRUE(SaveSlimeData::SaveSlimes(result.slimes));
    EXPECT_EQ(File(), kExample);
}

// An empty file and one with only a byte-order mark count as no save, but unlike a missing file
// they are not replaced by the default container. A single space is different: it fails the load
// as damaged text.
TEST_F(SaveSlimeDataTest, AFileWithoutTextGivesNothingAndStaysAsItIs) {
    for (const std::string& text : {std::string(), std::string("\xEF\xBB\xBF")}) {
        WriteFile(text);
        const auto result = SaveSlimeData::LoadSlimes();
        EXPECT_EQ(result.status, Status::Nothing);
        EXPECT_EQ(File(), text);
    }
    EXPECT_TRUE(Log::Lines().empty());
}

// The load fails with one error line naming the file, and the file is left as it is, so the
// next save cannot replace the player's slimes with defaults.
TEST_F(SaveSlimeDataTest, DamagedFilesFailTheLoadAndStayAsTheyAre) {
    // The list covers broken syntax, a wrong type at each level and values just out of range. Type
    // 12 is one above Glitter (11), which loads, and 2147483648 is one more than a 32-bit int can
    // hold. Numbers are not rounded, and flags are not converted from 1 or from text.
    const std::string bad[] = {
        "not json",
        "{",
        kExample.substr(0, kExample.size() / 2),  // cut off half-way
        kExample + "x",
        " ",
        "[]",
        "null",
        "5",
        R"({"UserCreatedSlimes":{}})",
        R"({"UserCreatedSlimes":[5]})",
        R"({"SelectedSlime":[]})",
        R"({"SelectedSlime":{"slimeName":5}})",
        R"({"SelectedSlime":{"slimeType":"Classic"}})",
        R"({"SelectedSlime":{"slimeType":12}})",
        R"({"SelectedSlime":{"slimeType":-1}})",
        R"({"SelectedSlime":{"price":1.5}})",
        R"({"SelectedSlime":{"price":2147483648}})",
        R"({"SelectedSlime":{"price":1e400}})",  // too large even for the parser's double
        R"({"SelectedSlime":{"userCreated":1}})",
        R"({"SelectedSlime":{"isLocked":"false"}})",
        "{\"SelectedSlime\":{\"slimeName\":\"\xFF\"}}",  // not UTF-8
    };
    for (const std::string& text : bad) {
        SCOPED_TRACE(text);
        Log::Clear();
        WriteFile(text);
        const auto result = SaveSlimeData::LoadSlimes();
        EXPECT_TRUE(result.failed());
        EXPECT_FALSE(result.loaded());
        // ASSERT rather than EXPECT, because the line that searches the message indexes element 0.
        ASSERT_EQ(Log::Errors().size(), 1u);
        EXPECT_EQ(Log::Lines().size(), 1u);
        EXPECT_NE(Log::Errors()[0].find(SaveSlimeData::dataPath), std::string::npos) << Log::Errors()[0];
        EXPECT_EQ(File(), text);
    }
}

// The round trip alone would also pass if writer and reader shared the same mistake, so the last
// check pins the written escapes themselves. Strings holding a NUL are built with an explicit
// length, as the literal would otherwise end there: `nul`, NUL and `byte` make 8 bytes.
TEST_F(SaveSlimeDataTest, TextEscapingRoundTrips) {
    const std::string names[] = {
        "say \"hi\"",
        "back\\slash",
        std::string("nul\0byte", 8),
        "\b\f\n\r\t\x01\x1f\x7f",
        "/slash/ and </script>",
        "\xC3\xBC\xE2\x82\xAC\xF0\x9F\x98\x80",  // ü € and an emoji, as UTF-8
    };
    for (const std::string& name : names) {
        auto r = Record(name);
        r->colorCode = name;
        ASSERT_TRUE(SaveSlimeData::SaveSlimes(Container({r}, r)));
        const auto back = SaveSlimeData::LoadSlimes();
        ASSERT_TRUE(back.loaded()) << (Log::Errors().empty() ? "" : Log::Errors()[0]);
        EXPECT_EQ(back.slimes, Container({r}, r));
    }
    ASSERT_TRUE(SaveSlimeData::SaveSlimes(Container({}, Record(std::string("a\"b\\c\n\x01\0", 8)))));
    EXPECT_NE(File().find(R"("slimeName":"a\"b\\c\n\u0001\u0000")"), std::string::npos) << File();
}

TEST_F(SaveSlimeDataTest, BytesThatAreNotUtf8AreWrittenAsReplacementCharacters) {
    // The literal is split because a hex escape takes in the hex digits that follow it: `\xFF`
    // directly before `bad` would be read as one longer escape.
    const std::string name =
        "ok\xFF"
        "bad\xC3"
        "cut\xED\xA0\x80";  // stray, truncated, surrogate
    ASSERT_TRUE(SaveSlimeData::SaveSlimes(Container({}, Record(name))));
    const auto back = SaveSlimeData::LoadSlimes();
    ASSERT_TRUE(back.loaded());
    // Five replacement characters in all: one for the stray FF, one for the C3 without its second
    // byte, and one for each of the three bytes of the surrogate.
    EXPECT_EQ(back.slimes.SelectedSlime->slimeName,
              "ok\xEF\xBF\xBD"
              "bad\xEF\xBF\xBD"
              "cut\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD");
}

// Sharing does not survive the file. After a load the selection is a separate copy, so code that
// edits the selected slime must not expect the list entry to change with it.
TEST_F(SaveSlimeDataTest, ASelectionSharedWithTheListIsWrittenTwiceAndReadAsTwoRecords) {
    auto designed = Record("Mine", SlimeType::Virus, 3);
    ASSERT_TRUE(SaveSlimeData::SaveSlimes(Container({Record("Old"), designed}, designed)));
    auto loaded = SaveSlimeData::LoadSlimes();
    ASSERT_TRUE(loaded.loaded());
    ASSERT_EQ(loaded.slimes.UserCreatedSlimes->size(), 2u);
    auto& last = loaded.slimes.UserCreatedSlimes->back();
    EXPECT_EQ(*last, *designed);
    EXPECT_EQ(*loaded.slimes.SelectedSlime, *designed);
    loaded.slimes.SelectedSlime->slimeName = "Changed";
    EXPECT_EQ(last->slimeName, "Mine");
}

// Crash safety: a save that dies half-way (a full disk) leaves the old file whole.
TEST_F(SaveSlimeDataTest, AFailedSaveLeavesTheOldFileWhole) {
    const UserSlimes old = Container({Record("Kept", SlimeType::Shiny, 2)}, Record("Kept"));
    ASSERT_TRUE(SaveSlimeData::SaveSlimes(old));
    const std::string before = File();

    // The copy has its own list, so the added records leave `old` with its single entry for the
    // final comparison. The records themselves are shared pointers and must not be edited here.
    UserSlimes bigger = old;
    for (int i = 0; i < 50; ++i) bigger.UserCreatedSlimes->push_back(Record("New " + std::to_string(i)));
    // Half the old file's size is well below the size of the larger container, so the write is
    // sure to hit the limit part-way through.
    SetWriteFailureAfterBytes(static_cast<long>(before.size() / 2));
    Log::Clear();
    EXPECT_FALSE(SaveSlimeData::SaveSlimes(bigger));
    ASSERT_EQ(Log::Errors().size(), 1u);
    EXPECT_NE(Log::Errors()[0].find(SaveSlimeData::dataPath), std::string::npos) << Log::Errors()[0];
    EXPECT_EQ(File(), before);
    // The save file must be the only entry left: a failed save also has to clean up whatever it
    // had written beside it.
    EXPECT_EQ(Files(), std::vector<std::string>{"CharacterData.txt"});

    SetWriteFailureAfterBytes(-1);
    const auto reloaded = SaveSlimeData::LoadSlimes();
    ASSERT_TRUE(reloaded.loaded());
    EXPECT_EQ(reloaded.slimes, old);
}

TEST_F(SaveSlimeDataTest, TheComponentSetsThePathAtStartUp) {
    // Clears the path that the fixture set; otherwise the check below would pass without the
    // component doing anything.
    SaveSlimeData::dataPath.clear();
    engine->CreateObject("SaveSlimeData").AddComponent<SaveSlimeData>();
    Step();
    EXPECT_EQ(SaveSlimeData::dataPath, JoinPath(data.path(), "CharacterData.txt"));
    EXPECT_EQ(SaveSlimeData::PersistentDataPath(), SaveSlimeData::dataPath);
}

}  // namespace
}  // namespace squish
