#include "platform/storage.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "tests/support/harness.h"

namespace squish {
namespace {

namespace fs = std::filesystem;
using test::TempDir;

// A temporary folder, a quiet empty log, and the write-failure hook off again afterwards.
class StorageTest : public ::testing::Test {
protected:
    StorageTest() {
        Log::SetEcho(false);
        Log::Clear();
    }
    ~StorageTest() override { SetWriteFailureAfterBytes(-1); }

    // Files in the folder, by name; shows that no temporary file is left behind.
    std::vector<std::string> Files() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir.path())) names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    TempDir dir;
};

// ---- files the reads refuse, made in place of `path` -------------------------------------------

// One byte over the limit of the reads that take the default, the preference store's among them.
static_assert(PreferenceStore::kMaxFileBytes == kDefaultReadLimit);
constexpr off_t kOverLimitBytes = static_cast<off_t>(kDefaultReadLimit) + 1;

void MakeFifo(const std::string& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0) << path; }
void MakeLinkToDevZero(const std::string& path) { ASSERT_EQ(::symlink("/dev/zero", path.c_str()), 0) << path; }
void MakeFolder(const std::string& path) {
    fs::create_directory(path);
    std::ofstream(fs::path(path) / "inside.txt") << "kept";
}
// Sparse, so it costs no disk and no time.
void MakeOversizeFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0) << path;
    EXPECT_EQ(::ftruncate(fd, kOverLimitBytes), 0);
    ::close(fd);
}
void MakeLinkToOversizeFile(const std::string& path) {
    MakeOversizeFile(path + ".target");
    ASSERT_EQ(::symlink((path + ".target").c_str(), path.c_str()), 0) << path;
}

// The kind of file at `path` itself (S_IFREG, S_IFIFO, S_IFLNK, S_IFDIR), 0 when there is none.
mode_t KindOf(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 ? (st.st_mode & S_IFMT) : 0;
}

// ---- data folder ------------------------------------------------------------------------------

// Sets or unsets environment variables for one test and restores them afterwards.
class ScopedEnv {
public:
    void Set(const char* name, const char* value) {
        const char* old = std::getenv(name);
        saved_.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv() {
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
            if (it->second)
                setenv(it->first.c_str(), it->second->c_str(), 1);
            else
                unsetenv(it->first.c_str());
        }
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// Never a folder under the one the game was started in: a relative XDG_DATA_HOME is ignored, as the
// XDG base-directory rules say, and without an absolute HOME there is no folder at all (the program
// then plays without saving). An explicit SQUISH_DATA_DIR is taken as given.
TEST(DataFolder, OverrideThenAbsoluteXdgThenAbsoluteHomeElseNone) {
    struct Case {
        const char* squishDataDir;
        const char* xdgDataHome;
        const char* home;
        std::string expected;
    };
    const Case cases[] = {
        {"/data/override", "/xdg", "/home/p", "/data/override"},
        {nullptr, "/xdg", "/home/p", "/xdg/squish"},
        {"", "/xdg/", "/home/p", "/xdg/squish"},  // empty variables count as unset
        {nullptr, nullptr, "/home/p", "/home/p/.local/share/squish"},
        {nullptr, "", "/home/p", "/home/p/.local/share/squish"},
        {nullptr, "rel/xdg", "/home/p", "/home/p/.local/share/squish"},
        {nullptr, "./xdg", "/home/p", "/home/p/.local/share/squish"},
        {nullptr, nullptr, nullptr, ""},
        {nullptr, nullptr, "", ""},
        {nullptr, "rel/xdg", nullptr, ""},
        {nullptr, nullptr, "home/p", ""},
        {nullptr, nullptr, ".", ""},
        {"rel/data", nullptr, nullptr, "rel/data"},
    };
    for (const Case& c : cases) {
        ScopedEnv env;
        env.Set("SQUISH_DATA_DIR", c.squishDataDir);
        env.Set("XDG_DATA_HOME", c.xdgDataHome);
        env.Set("HOME", c.home);
        EXPECT_EQ(DefaultDataFolder(), c.expected)
            << (c.squishDataDir ? c.squishDataDir : "(unset)") << " " << (c.xdgDataHome ? c.xdgDataHome : "(unset)")
            << " " << (c.home ? c.home : "(unset)");
    }
}

TEST(DataFolder, JoinPathAddsOneSeparator) {
    EXPECT_EQ(JoinPath("/a/b", "CharacterData.txt"), "/a/b/CharacterData.txt");
    EXPECT_EQ(JoinPath("/a/b/", "CharacterData.txt"), "/a/b/CharacterData.txt");
    EXPECT_EQ(JoinPath("", "x.txt"), "x.txt");
}

TEST_F(StorageTest, EnsureFolderCreatesParentsAndFailsOnAFile) {
    const std::string nested = JoinPath(dir.path(), "a/b/c");
    EXPECT_TRUE(EnsureFolder(nested));
    EXPECT_TRUE(fs::is_directory(nested));
    EXPECT_TRUE(EnsureFolder(nested));  // already there

    dir.Write("plain", "x");
    EXPECT_FALSE(EnsureFolder(JoinPath(dir.File("plain"), "sub")));
    ASSERT_EQ(Log::Errors().size(), 1u);
    EXPECT_NE(Log::Errors()[0].find("plain"), std::string::npos);
}

// ---- whole-file text I/O ----------------------------------------------------------------------

TEST_F(StorageTest, WriteThenReadGivesTheSameBytes) {
    const std::string bytes = std::string("line 1\r\nline 2\n\0tail\xEF\xBB\xBF", 22);
    const std::string file = dir.File("f.txt");
    ASSERT_TRUE(WriteTextFile(file, bytes));
    EXPECT_EQ(ReadTextFile(file), bytes);
    ASSERT_TRUE(WriteTextFile(file, "short"));  // replaces, never appends
    EXPECT_EQ(ReadTextFile(file), "short");
    ASSERT_TRUE(WriteTextFile(file, ""));
    EXPECT_EQ(ReadTextFile(file), "");
    EXPECT_EQ(Files(), std::vector<std::string>{"f.txt"});
    EXPECT_TRUE(Log::Lines().empty());
}

TEST_F(StorageTest, WriteCreatesTheFolderOnDemand) {
    const std::string file = JoinPath(dir.path(), "new/folder/f.txt");
    ASSERT_TRUE(WriteTextFile(file, "x"));
    EXPECT_EQ(ReadTextFile(file), "x");
}

TEST_F(StorageTest, ReadingAMissingFileIsQuietAndAFolderIsAnError) {
    EXPECT_EQ(ReadTextFile(dir.File("missing.txt")), std::nullopt);
    EXPECT_TRUE(Log::Lines().empty());
    EXPECT_FALSE(FileExists(dir.File("missing.txt")));

    EXPECT_EQ(ReadTextFile(dir.path()), std::nullopt);
    ASSERT_EQ(Log::Errors().size(), 1u);
    EXPECT_NE(Log::Errors()[0].find(dir.path()), std::string::npos);
}

// What the read refuses, each with one error line that names the file and says why, instead of
// hanging on a FIFO or filling memory from a device. The file is left as it is.
TEST_F(StorageTest, ReadRefusesWhatIsNotARegularFileOfSaneSize) {
    struct Case {
        const char* name;
        void (*make)(const std::string& path);
        const char* why;
    };
    const Case cases[] = {
        {"link-to-dev-zero", MakeLinkToDevZero, "device"},
        {"folder", MakeFolder, "folder"},
        {"oversize", MakeOversizeFile, "limit"},
        {"link-to-oversize", MakeLinkToOversizeFile, "limit"},
        {"fifo", MakeFifo, "FIFO"},
    };
    // A read that blocks on the FIFO ends the test program here instead of hanging the suite.
    ::alarm(30);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Log::Clear();
        const std::string path = dir.File(c.name);
        c.make(path);
        const mode_t kind = KindOf(path);
        EXPECT_EQ(ReadTextFile(path), std::nullopt);
        ASSERT_EQ(Log::Errors().size(), 1u);
        EXPECT_EQ(Log::Lines().size(), 1u);
        EXPECT_NE(Log::Errors()[0].find(path), std::string::npos) << Log::Errors()[0];
        EXPECT_NE(Log::Errors()[0].find(c.why), std::string::npos) << Log::Errors()[0];
        EXPECT_EQ(KindOf(path), kind);
    }
    ::alarm(0);
}

TEST_F(StorageTest, TheReadLimitIsAParameter) {
    dir.Write("ten.txt", "0123456789");
    EXPECT_EQ(ReadTextFile(dir.File("ten.txt"), 10), "0123456789");
    EXPECT_TRUE(Log::Lines().empty());
    const WholeFile refused = ReadWholeFile(dir.File("ten.txt"), 9);
    EXPECT_EQ(refused.status, WholeFile::Status::Failed);
    EXPECT_EQ(refused.text, "");
    EXPECT_EQ(refused.error, "10 bytes, over the limit of 9 bytes");
    EXPECT_TRUE(Log::Lines().empty()) << "ReadWholeFile leaves the log line to its caller";
    EXPECT_EQ(ReadWholeFile(dir.File("missing.txt")).status, WholeFile::Status::Missing);
}

TEST_F(StorageTest, ReadFollowsALinkToARegularFile) {
    dir.Write("target.json", "{\"coins\":3}");
    ASSERT_EQ(::symlink(dir.File("target.json").c_str(), dir.File("link.json").c_str()), 0);
    EXPECT_EQ(ReadTextFile(dir.File("link.json")), "{\"coins\":3}");
    EXPECT_TRUE(Log::Lines().empty());
}

// A write that dies part-way, as on a full disk, leaves the old file whole and no temporary.
TEST_F(StorageTest, FailedWriteLeavesTheOldFileWhole) {
    const std::string file = dir.File("save.txt");
    const std::string old(5000, 'o');
    ASSERT_TRUE(WriteTextFile(file, old));

    for (long failAfter : {0L, 1L, 2500L, 4999L}) {
        SCOPED_TRACE(failAfter);
        Log::Clear();
        SetWriteFailureAfterBytes(failAfter);
        EXPECT_FALSE(WriteTextFile(file, std::string(6000, 'n')));
        EXPECT_EQ(ReadTextFile(file), old);
        EXPECT_EQ(Files(), std::vector<std::string>{"save.txt"});
        ASSERT_EQ(Log::Errors().size(), 1u);
        EXPECT_NE(Log::Errors()[0].find(file), std::string::npos) << Log::Errors()[0];
    }

    SetWriteFailureAfterBytes(6000);  // exactly enough
    EXPECT_TRUE(WriteTextFile(file, std::string(6000, 'n')));
    SetWriteFailureAfterBytes(-1);
    EXPECT_TRUE(WriteTextFile(file, "after"));
    EXPECT_EQ(ReadTextFile(file), "after");
}

// The hook a platform flushes its storage with hears of every file once it is whole, and of no
// write that failed: a flush started early would keep the old text.
std::vector<std::string> writtenFiles;
void NoteWritten(const std::string& path) {
    writtenFiles.push_back(path + "=" + ReadTextFile(path).value_or("(unreadable)"));
}

TEST_F(StorageTest, FileWrittenHookHearsOfEachWholeFileAndNoFailedWrite) {
    writtenFiles.clear();
    SetFileWrittenHook(NoteWritten);
    const std::string file = dir.File("save.txt");
    EXPECT_TRUE(WriteTextFile(file, "first"));
    SetWriteFailureAfterBytes(2);
    EXPECT_FALSE(WriteTextFile(file, "broken"));
    SetWriteFailureAfterBytes(-1);
    PreferenceStore prefs(dir.path());
    prefs.SetInt("sounds", 1);
    EXPECT_TRUE(prefs.Save());
    SetFileWrittenHook(nullptr);
    EXPECT_TRUE(WriteTextFile(file, "unheard"));

    ASSERT_EQ(writtenFiles.size(), 2u);
    EXPECT_EQ(writtenFiles[0], file + "=first");
    EXPECT_EQ(writtenFiles[1].rfind(prefs.path() + "=", 0), 0u) << writtenFiles[1];
}

// A temporary left by a crash is never read; the next write of its file removes it once it is old
// enough that no live writer can still own it. Nothing else in the folder is touched.
TEST_F(StorageTest, AWriteRemovesOnlyItsOwnStaleTemporaries) {
    const auto make = [&](const char* name, bool stale) {
        dir.Write(name, "left over");
        if (!stale) return;
        const timespec elevenMinutesAgo{::time(nullptr) - 11 * 60, 0};
        const timespec times[2] = {elevenMinutesAgo, elevenMinutesAgo};
        ASSERT_EQ(::utimensat(AT_FDCWD, dir.File(name).c_str(), times, 0), 0);
    };
    make("save.txt.tmp-0123456789ab", true);
    make("save.txt.tmp-zyxwvutsrqpo", true);
    make("save.txt.tmp-abcdefghijkl", false);  // a live writer's, maybe
    make("other.txt.tmp-0123456789ab", true);  // another file's: its own next write sees to it
    make("save.txt.tmp-mine", true);           // not a name the writer makes
    make("save.txt.corrupt", true);
    ASSERT_TRUE(WriteTextFile(dir.File("save.txt"), "new"));
    EXPECT_EQ(dir.Read("save.txt"), "new");
    EXPECT_EQ(Files(), (std::vector<std::string>{"other.txt.tmp-0123456789ab", "save.txt", "save.txt.corrupt",
                                                 "save.txt.tmp-abcdefghijkl", "save.txt.tmp-mine"}));
}

// The same through the operating system: a folder the process may not write to. Root ignores
// permissions, so the test only runs for other users.
TEST_F(StorageTest, WriteToAReadOnlyFolderFailsAndKeepsTheOldFile) {
    if (::geteuid() == 0) GTEST_SKIP() << "root may write to read-only folders";
    const std::string file = dir.File("save.txt");
    ASSERT_TRUE(WriteTextFile(file, "old"));
    fs::permissions(dir.path(), fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_FALSE(WriteTextFile(file, "new"));
    fs::permissions(dir.path(), fs::perms::owner_all);
    EXPECT_EQ(ReadTextFile(file), "old");
    ASSERT_EQ(Log::Errors().size(), 1u);
    EXPECT_NE(Log::Errors()[0].find(file), std::string::npos);
}

TEST_F(StorageTest, WriteFailsWhenTheFolderCannotBeMade) {
    dir.Write("plain", "x");
    const std::string file = JoinPath(dir.File("plain"), "f.txt");
    EXPECT_FALSE(WriteTextFile(file, "x"));
    ASSERT_EQ(Log::Errors().size(), 1u);
    EXPECT_NE(Log::Errors()[0].find(file), std::string::npos);
    EXPECT_EQ(dir.Read("plain"), "x");
}

// ---- preference store -------------------------------------------------------------------------

TEST_F(StorageTest, PreferencesAreTypedWithDefaults) {
    PreferenceStore store;
    EXPECT_EQ(store.GetInt("coins"), 0);
    EXPECT_EQ(store.GetInt("coins", 7), 7);
    EXPECT_EQ(store.GetString("name"), "");
    EXPECT_EQ(store.GetString("name", "dflt"), "dflt");
    EXPECT_FALSE(store.HasKey("coins"));

    store.SetInt("coins", -5);
    store.SetString("banner", "YES");
    EXPECT_EQ(store.GetInt("coins", 7), -5);
    EXPECT_EQ(store.GetString("banner"), "YES");
    // A value of the other type reads as the default; keys are case-sensitive.
    EXPECT_EQ(store.GetString("coins", "d"), "d");
    EXPECT_EQ(store.GetInt("banner", 3), 3);
    EXPECT_FALSE(store.HasKey("Coins"));
    store.SetString("coins", "now text");
    EXPECT_EQ(store.GetInt("coins", 9), 9);
    EXPECT_EQ(store.GetString("coins"), "now text");

    store.DeleteKey("coins");
    EXPECT_FALSE(store.HasKey("coins"));
    EXPECT_TRUE(store.HasKey("banner"));
    store.DeleteAll();
    EXPECT_FALSE(store.HasKey("banner"));
}

TEST_F(StorageTest, PreferencesSurviveARestart) {
    {
        PreferenceStore store(dir.path());
        store.SetInt("coins", 2147483647);
        store.SetInt("RateUs", -2147483647 - 1);
        store.SetString("CanShowPromotionBanner", "YES \"quoted\" \\ \n ünï");
        store.SetString("empty", "");
        ASSERT_TRUE(store.Save());
    }
    PreferenceStore again(dir.path());
    EXPECT_EQ(again.GetInt("coins"), 2147483647);
    EXPECT_EQ(again.GetInt("RateUs"), -2147483647 - 1);
    EXPECT_EQ(again.GetString("CanShowPromotionBanner"), "YES \"quoted\" \\ \n ünï");
    EXPECT_TRUE(again.HasKey("empty"));
    EXPECT_FALSE(again.dirty());
    EXPECT_TRUE(Log::Lines().empty());
}

TEST_F(StorageTest, SaveWritesOnlyWhenSomethingChanged) {
    PreferenceStore store(dir.path());
    EXPECT_FALSE(store.dirty());
    EXPECT_TRUE(store.Save());
    EXPECT_FALSE(FileExists(store.path()));  // nothing changed, nothing written

    store.SetInt("coins", 5);
    EXPECT_TRUE(store.dirty());
    ASSERT_TRUE(store.Save());
    EXPECT_FALSE(store.dirty());

    // A marker in the file shows whether a later Save rewrote it.
    dir.Write("preferences.json", "{\"marker\":1}");
    store.SetInt("coins", 5);  // the same value: no change
    store.DeleteKey("absent");
    EXPECT_FALSE(store.dirty());
    EXPECT_TRUE(store.Save());
    EXPECT_EQ(dir.Read("preferences.json"), "{\"marker\":1}");

    store.SetInt("coins", 6);
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(PreferenceStore(dir.path()).GetInt("coins"), 6);
    EXPECT_FALSE(PreferenceStore(dir.path()).HasKey("marker"));
}

TEST_F(StorageTest, ACorruptPreferenceFileIsMovedAside) {
    const std::string texts[] = {
        "not json",
        "",
        "{\"coins\":5",
        "[1,2]",
        "\"text\"",
        "null",
        "{\"coins\":1e400}",  // too large even for the parser's double
        "{\"name\":\"\xFF\"}",
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        Log::Clear();
        fs::remove(dir.File("preferences.json.corrupt"));
        dir.Write("preferences.json", text);

        PreferenceStore store(dir.path());
        EXPECT_FALSE(store.HasKey("coins"));
        EXPECT_FALSE(FileExists(dir.File("preferences.json")));
        EXPECT_EQ(dir.Read("preferences.json.corrupt"), text);
        ASSERT_EQ(Log::Errors().size(), 1u);
        EXPECT_EQ(Log::Lines().size(), 1u);
        EXPECT_NE(Log::Errors()[0].find(dir.File("preferences.json")), std::string::npos) << Log::Errors()[0];

        // The store works on: the next save writes a fresh file.
        store.SetInt("coins", 1);
        ASSERT_TRUE(store.Save());
        EXPECT_EQ(PreferenceStore(dir.path()).GetInt("coins"), 1);
    }
}

// Every damaged file is kept under a name of its own: a later one never replaces an earlier one,
// so the coins in the first are still there to recover.
TEST_F(StorageTest, CorruptPreferenceFilesInARowAreAllKeptAside) {
    const std::string texts[] = {"{\"coins\":500", "not json", "[\"coins\",7]"};
    const std::string asides[] = {"preferences.json.corrupt", "preferences.json.corrupt.1",
                                  "preferences.json.corrupt.2"};
    for (size_t i = 0; i < std::size(texts); ++i) {
        SCOPED_TRACE(texts[i]);
        Log::Clear();
        dir.Write("preferences.json", texts[i]);
        PreferenceStore store(dir.path());
        EXPECT_FALSE(store.HasKey("coins"));
        ASSERT_EQ(Log::Errors().size(), 1u);
        EXPECT_NE(Log::Errors()[0].find(dir.File(asides[i])), std::string::npos) << Log::Errors()[0];
    }
    for (size_t i = 0; i < std::size(texts); ++i) EXPECT_EQ(dir.Read(asides[i]), texts[i]);
    EXPECT_FALSE(FileExists(dir.File("preferences.json")));
}

// A value the store cannot hold costs only that value: one error line names the key and the
// file, every other key keeps its value, the file as it was is kept aside, and the next save
// writes the file without it, so the next start reads it cleanly.
TEST_F(StorageTest, AValueOfTheWrongTypeIsDroppedAndTheOthersKeepTheirs) {
    const char* badValues[] = {"1.5", "1e3", "2147483648", "-2147483649", "true", "null", "[1]", "{\"a\":1}"};
    for (const char* bad : badValues) {
        SCOPED_TRACE(bad);
        Log::Clear();
        for (const auto& entry : fs::directory_iterator(dir.path())) fs::remove(entry.path());
        const std::string text = std::string("{\"coins\":250,\"bad\":") + bad + ",\"name\":\"Blob\"}";
        dir.Write("preferences.json", text);

        PreferenceStore store(dir.path());
        EXPECT_EQ(store.GetInt("coins"), 250);
        EXPECT_EQ(store.GetString("name"), "Blob");
        EXPECT_FALSE(store.HasKey("bad"));
        ASSERT_EQ(Log::Errors().size(), 1u);
        EXPECT_EQ(Log::Lines().size(), 1u);
        EXPECT_NE(Log::Errors()[0].find("\"bad\""), std::string::npos) << Log::Errors()[0];
        EXPECT_NE(Log::Errors()[0].find(dir.File("preferences.json")), std::string::npos) << Log::Errors()[0];
        EXPECT_EQ(dir.Read("preferences.json.corrupt"), text);
        EXPECT_EQ(dir.Read("preferences.json"), text);  // replaced by the next save, not before

        ASSERT_TRUE(store.Save());
        Log::Clear();
        PreferenceStore again(dir.path());
        EXPECT_EQ(again.GetInt("coins"), 250);
        EXPECT_EQ(again.GetString("name"), "Blob");
        EXPECT_TRUE(Log::Lines().empty());
        EXPECT_EQ(Files(), (std::vector<std::string>{"preferences.json", "preferences.json.corrupt"}));
    }
}

TEST_F(StorageTest, EachDroppedValueHasItsOwnLine) {
    dir.Write("preferences.json", "{\"first\":true,\"coins\":3,\"second\":[]}");
    PreferenceStore store(dir.path());
    EXPECT_EQ(store.GetInt("coins"), 3);
    ASSERT_EQ(Log::Errors().size(), 2u);
    EXPECT_NE(Log::Errors()[0].find("\"first\""), std::string::npos) << Log::Errors()[0];
    EXPECT_NE(Log::Errors()[1].find("\"second\""), std::string::npos) << Log::Errors()[1];
    EXPECT_EQ(Files(), (std::vector<std::string>{"preferences.json", "preferences.json.corrupt"}));
}

// A preferences file the read refuses is treated as one that does not parse: it is moved aside as
// it is (a FIFO stays a FIFO, a link stays a link), the game starts with defaults, and the next
// save writes a fresh file in its place.
TEST_F(StorageTest, APreferenceFileThatCannotBeReadIsMovedAside) {
    struct Case {
        const char* name;
        void (*make)(const std::string& path);
    };
    const Case cases[] = {
        {"link-to-dev-zero", MakeLinkToDevZero},
        {"folder", MakeFolder},
        {"oversize", MakeOversizeFile},
        {"fifo", MakeFifo},
    };
    ::alarm(30);  // a read that blocks on the FIFO ends the program instead of hanging the suite
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Log::Clear();
        const std::string folder = JoinPath(dir.path(), c.name);
        fs::create_directory(folder);
        const std::string file = JoinPath(folder, "preferences.json");
        c.make(file);
        const mode_t kind = KindOf(file);

        PreferenceStore store(folder);
        EXPECT_FALSE(store.HasKey("coins"));
        ASSERT_EQ(Log::Errors().size(), 1u);
        EXPECT_EQ(Log::Lines().size(), 1u);
        EXPECT_NE(Log::Errors()[0].find(file), std::string::npos) << Log::Errors()[0];
        EXPECT_EQ(KindOf(file + ".corrupt"), kind);

        store.SetInt("coins", 1);
        ASSERT_TRUE(store.Save());
        EXPECT_EQ(KindOf(file), S_IFREG);
        EXPECT_EQ(PreferenceStore(folder).GetInt("coins"), 1);
    }
    ::alarm(0);
}

// When a damaged file cannot be kept aside, the store keeps its hands off it: it starts with
// what it could read and saves nothing this run, so the file is never replaced unkept.
TEST_F(StorageTest, ADamagedFileThatCannotBeKeptAsideIsNeverReplaced) {
    // Every name kept aside is taken: the file cannot be moved.
    for (int n = 0; n < 1000; ++n) {
        std::string name = "preferences.json.corrupt";  // appended piece by piece: no -Wrestrict false alarm
        if (n > 0) name.append(".").append(std::to_string(n));
        dir.Write(name, "older");
    }
    dir.Write("preferences.json", "{\"coins\":9");
    {
        PreferenceStore store(dir.path());
        ASSERT_EQ(Log::Errors().size(), 1u);
        EXPECT_NE(Log::Errors()[0].find("not saved"), std::string::npos) << Log::Errors()[0];
        store.SetInt("coins", 1);
        EXPECT_TRUE(store.Save());
    }
    EXPECT_EQ(dir.Read("preferences.json"), "{\"coins\":9");
    EXPECT_EQ(Files().size(), 1001u);

    // The copy of a file with a dropped value cannot be written, as on a full disk.
    for (const auto& entry : fs::directory_iterator(dir.path())) fs::remove(entry.path());
    Log::Clear();
    const std::string text = "{\"coins\":9,\"bad\":true}";
    dir.Write("preferences.json", text);
    SetWriteFailureAfterBytes(0);
    {
        PreferenceStore store(dir.path());
        SetWriteFailureAfterBytes(-1);
        EXPECT_EQ(store.GetInt("coins"), 9);
        ASSERT_EQ(Log::Errors().size(), 1u);
        EXPECT_NE(Log::Errors()[0].find("not saved"), std::string::npos) << Log::Errors()[0];
        store.SetInt("coins", 1);
        EXPECT_TRUE(store.Save());
    }
    EXPECT_EQ(dir.Read("preferences.json"), text);
    EXPECT_EQ(Files(), std::vector<std::string>{"preferences.json"});
}

TEST_F(StorageTest, PreferenceFileFormsThatRead) {
    struct Case {
        std::string text;
        int coins;
        std::string name;
    };
    const Case cases[] = {
        {"{}", 0, ""},
        {"{\"coins\":-2147483648,\"name\":\"a\"}", -2147483647 - 1, "a"},
        {"\xEF\xBB\xBF{\"coins\":2147483647}", 2147483647, ""},
        {" {\n \"name\" : \"\\u00fc\\n\" ,\"coins\":0 }\n", 0, "\xC3\xBC\n"},
        {"{\"coins\":1,\"coins\":2}", 2, ""},  // the last of a repeated key
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        PreferenceStore store;
        ASSERT_TRUE(store.Parse(c.text));
        EXPECT_EQ(store.GetInt("coins"), c.coins);
        EXPECT_EQ(store.GetString("name"), c.name);
        PreferenceStore copy;
        ASSERT_TRUE(copy.Parse(store.Serialize()));
        EXPECT_EQ(copy.Serialize(), store.Serialize());
    }
}

TEST_F(StorageTest, ParseThatFailsLeavesTheStoreAsItWas) {
    for (const char* text : {"{\"coins\":4,\"bad\":false", "[{\"coins\":4}]", "{\"coins\":4,\"n\":\"\xFF\"}"}) {
        SCOPED_TRACE(text);
        PreferenceStore store;
        store.SetInt("coins", 3);
        EXPECT_FALSE(store.Parse(text));
        EXPECT_EQ(store.GetInt("coins"), 3);
        EXPECT_FALSE(store.HasKey("bad"));
    }
}

TEST_F(StorageTest, ParseDropsWhatIsNoPreferenceValueAndSaysWhich) {
    PreferenceStore store;
    store.SetInt("old", 1);
    const PreferenceStore::ParseResult parsed = store.Parse("{\"z\":[],\"coins\":4,\"a\":false,\"name\":\"x\"}");
    EXPECT_TRUE(parsed);
    EXPECT_EQ(parsed.droppedKeys, (std::vector<std::string>{"a", "z"}));
    EXPECT_EQ(store.GetInt("coins"), 4);
    EXPECT_EQ(store.GetString("name"), "x");
    EXPECT_FALSE(store.HasKey("old")) << "the text's values replace the store's";
    EXPECT_TRUE(Log::Lines().empty()) << "the caller logs, naming the file";
}

TEST_F(StorageTest, FailedPreferenceSaveKeepsTheOldFileAndStaysDirty) {
    PreferenceStore store(dir.path());
    store.SetInt("coins", 100);
    ASSERT_TRUE(store.Save());
    const std::string old = dir.Read("preferences.json");

    store.SetInt("coins", 200);
    store.SetString("long", std::string(4000, 'x'));
    SetWriteFailureAfterBytes(static_cast<long>(old.size()) / 2);
    EXPECT_FALSE(store.Save());
    EXPECT_TRUE(store.dirty());
    EXPECT_EQ(dir.Read("preferences.json"), old);
    EXPECT_EQ(PreferenceStore(dir.path()).GetInt("coins"), 100);  // a restart now sees the old values
    EXPECT_EQ(Files(), std::vector<std::string>{"preferences.json"});

    SetWriteFailureAfterBytes(-1);
    EXPECT_TRUE(store.Save());
    EXPECT_EQ(PreferenceStore(dir.path()).GetInt("coins"), 200);
}

TEST_F(StorageTest, AStoreWithoutAFolderNeverWrites) {
    PreferenceStore store;
    store.SetInt("coins", 1);
    EXPECT_TRUE(store.Save());
    EXPECT_FALSE(store.dirty());
    EXPECT_EQ(store.path(), "");
    EXPECT_TRUE(Files().empty());
}

}  // namespace
}  // namespace squish
