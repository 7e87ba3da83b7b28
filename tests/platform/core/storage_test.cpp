#include "platform/storage.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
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

TEST(DataFolder, OverrideThenXdgThenHome) {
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
    };
    for (const Case& c : cases) {
        ScopedEnv env;
        env.Set("SQUISH_DATA_DIR", c.squishDataDir);
        env.Set("XDG_DATA_HOME", c.xdgDataHome);
        env.Set("HOME", c.home);
        EXPECT_EQ(DefaultDataFolder(), c.expected)
            << (c.squishDataDir ? c.squishDataDir : "(unset)") << " " << (c.xdgDataHome ? c.xdgDataHome : "(unset)");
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
        "{\"coins\":1.5}",
        "{\"coins\":true}",
        "{\"coins\":null}",
        "{\"coins\":[1]}",
        "{\"coins\":{\"a\":1}}",
        "{\"coins\":2147483648}",
        "{\"coins\":-2147483649}",
        "{\"coins\":1e400}",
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
    PreferenceStore store;
    store.SetInt("coins", 3);
    EXPECT_FALSE(store.Parse("{\"coins\":4,\"bad\":false}"));
    EXPECT_EQ(store.GetInt("coins"), 3);
    EXPECT_FALSE(store.HasKey("bad"));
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
