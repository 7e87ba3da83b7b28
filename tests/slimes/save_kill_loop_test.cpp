// Crash safety under kill -9. A child process saves the preferences and the save file in a loop,
// through the game's own code, alternating two known states, and is killed with SIGKILL at a
// random moment, again and again. After every kill each file holds one of the two states whole,
// and the folder reads as the game reads it at start, without a log line: a temporary that a kill
// left behind is never read, and a later write removes it once it is stale.
//
// SQUISH_KILL_LOOP_KILLS sets the number of kills (300 when unset); tools/kill_loop.sh runs it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/storage.h"
#include "slimes/save_slime_data.h"
#include "tests/support/harness.h"

namespace squish {
namespace {

namespace fs = std::filesystem;

// Everything the child saves, in one of its two states, and the files' texts in that state.
struct SavedState {
    int coins = 0;
    std::string banner;
    UserSlimes slimes;
    std::string preferencesText;
    std::string saveText;
};

void Apply(const SavedState& state, PreferenceStore& store) {
    store.SetInt("coins", state.coins);
    store.SetString("banner", state.banner);
}

// Sizes differ between the states, so a file cut off or mixed from both shows.
SavedState MakeState(int coins, char letter, int records) {
    SavedState state;
    state.coins = coins;
    state.banner = std::string(static_cast<size_t>(records) * 100, letter);
    state.slimes.UserCreatedSlimes.emplace();
    for (int i = 0; i < records; ++i) {
        auto record = std::make_shared<UserSlimeData>();
        record->slimeName = std::string(1, letter) + std::to_string(i);
        record->price = i;
        state.slimes.UserCreatedSlimes->push_back(record);
    }
    state.slimes.SelectedSlime = state.slimes.UserCreatedSlimes->back();
    PreferenceStore store;
    Apply(state, store);
    state.preferencesText = store.Serialize();
    state.saveText = WriteUserSlimes(state.slimes);
    return state;
}

// The child: saves both files, state after state, until it is killed (or the test is gone).
[[noreturn]] void SaveLoop(const std::string& folder, const SavedState (&states)[2], pid_t test) {
    PreferenceStore store(folder);
    const std::string savePath = JoinPath(folder, SaveSlimeData::kFileName);
    for (int n = 1; ::getppid() == test; ++n) {
        const SavedState& state = states[n % 2];
        Apply(state, store);
        store.Save();
        SaveSlimeData::SaveCharacter(state.slimes, savePath);
    }
    ::_exit(0);
}

int KillsToRun() {
    const char* text = std::getenv("SQUISH_KILL_LOOP_KILLS");
    const int kills = text ? std::atoi(text) : 0;
    return kills > 0 ? kills : 300;
}

// Which of the two states `text` is, or -1 when it is neither.
int StateOf(const std::string& text, const SavedState (&states)[2], std::string SavedState::*file) {
    for (int i = 0; i < 2; ++i)
        if (text == states[i].*file) return i;
    return -1;
}

TEST(KillLoop, EveryFileIsTheOldOrTheNewStateAfterEachKill) {
    Log::SetEcho(false);
    Log::Clear();
    test::TempDir dir;
    const std::string preferencesName(PreferenceStore::kFileName);
    const std::string saveName(SaveSlimeData::kFileName);
    const std::string savePath = dir.File(saveName);
    const SavedState states[2] = {MakeState(100, 'a', 3), MakeState(2147483647, 'b', 40)};
    {
        PreferenceStore store(dir.path());
        Apply(states[0], store);
        ASSERT_TRUE(store.Save());
        ASSERT_TRUE(SaveSlimeData::SaveCharacter(states[0].slimes, savePath));
    }
    // Temporaries of the two files, whatever their names: each must start with the file's own.
    const auto temporaries = [&] {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir.path())) {
            const std::string name = entry.path().filename().string();
            if (name == preferencesName || name == saveName) continue;
            EXPECT_TRUE(name.starts_with(preferencesName + ".tmp") || name.starts_with(saveName + ".tmp")) << name;
            names.push_back(name);
        }
        return names;
    };

    const int kills = KillsToRun();
    const pid_t test = ::getpid();
    std::mt19937 random(std::random_device{}());
    std::uniform_int_distribution<useconds_t> delay(0, 20000);  // us after the start of the child
    int changes[2] = {0, 0};
    int lastState[2] = {0, 0};
    size_t temporariesBefore = 0;
    int killsInsideAWrite = 0;
    for (int k = 0; k < kills; ++k) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) SaveLoop(dir.path(), states, test);
        ::usleep(delay(random));
        ASSERT_EQ(::kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the child died of something else";

        SCOPED_TRACE("after kill " + std::to_string(k + 1));
        const std::string preferencesText = dir.Read(preferencesName);
        const std::string saveText = dir.Read(saveName);
        const int now[2] = {StateOf(preferencesText, states, &SavedState::preferencesText),
                            StateOf(saveText, states, &SavedState::saveText)};
        ASSERT_GE(now[0], 0) << "preferences.json: " << preferencesText.size() << " bytes of neither state";
        ASSERT_GE(now[1], 0) << "CharacterData.txt: " << saveText.size() << " bytes of neither state";
        for (int f = 0; f < 2; ++f) {
            if (now[f] != lastState[f]) ++changes[f];
            lastState[f] = now[f];
        }

        // What the game reads at start: the same states, and not one log line.
        Log::Clear();
        const PreferenceStore store(dir.path());
        EXPECT_EQ(store.GetInt("coins"), states[now[0]].coins);
        EXPECT_EQ(store.GetString("banner"), states[now[0]].banner);
        const SaveSlimeData::LoadResult loaded = SaveSlimeData::LoadCharacter(savePath);
        ASSERT_TRUE(loaded.loaded());
        EXPECT_EQ(loaded.slimes, states[now[1]].slimes);
        ASSERT_TRUE(Log::Lines().empty()) << Log::Lines()[0].text;

        const size_t left = temporaries().size();
        if (left > temporariesBefore) ++killsInsideAWrite;
        temporariesBefore = left;
    }

    // Temporaries the kills left are removed by the next write of their file once they are stale.
    const size_t leftByKills = temporaries().size();
    const timespec elevenMinutesAgo{::time(nullptr) - 11 * 60, 0};
    const timespec times[2] = {elevenMinutesAgo, elevenMinutesAgo};
    for (const std::string& name : temporaries())
        ASSERT_EQ(::utimensat(AT_FDCWD, dir.File(name).c_str(), times, 0), 0) << name;
    {
        PreferenceStore store(dir.path());
        Apply(states[1 - lastState[0]], store);
        ASSERT_TRUE(store.Save());
        ASSERT_TRUE(SaveSlimeData::SaveCharacter(states[1 - lastState[1]].slimes, savePath));
    }
    EXPECT_EQ(temporaries(), std::vector<std::string>{});

    EXPECT_GT(changes[0] + changes[1], 0) << "no kill came after a save: the child never wrote";
    std::printf(
        "kill-loop: %d kills, %d inside a write (a temporary left, %zu in all); preferences.json "
        "changed %d times, CharacterData.txt %d times; every file whole after every kill\n",
        kills, killsInsideAWrite, leftByKills, changes[0], changes[1]);
}

}  // namespace
}  // namespace squish
