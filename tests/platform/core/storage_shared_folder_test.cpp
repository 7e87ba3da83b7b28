// Two game processes on one data folder. Each save replaces its file whole, through a temporary
// of its own, so the last save wins and no reader ever sees an empty, a cut-off or a mixed file.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/storage.h"
#include "tests/support/harness.h"

namespace squish {
namespace {

// Writes `text` to `path` `writes` times in a process of its own; it exits with 0 when every
// write succeeded.
pid_t StartWriter(const std::string& path, const std::string& text, int writes) {
    const pid_t pid = ::fork();
    if (pid != 0) return pid;
    int failures = 0;
    for (int i = 0; i < writes; ++i)
        if (!WriteTextFile(path, text)) ++failures;
    ::_exit(failures == 0 ? 0 : 1);
}

TEST(SharedDataFolder, TwoWritersAndAReaderOnlyEverSeeWholeFiles) {
    Log::SetEcho(false);
    Log::Clear();
    test::TempDir dir;
    const std::string file = dir.File("preferences.json");
    // Different lengths, several write calls each: a mix of the two or a cut-off shows.
    const std::string contents[2] = {std::string(48 * 1024, 'a') + "end of a\n",
                                     std::string(80 * 1024, 'b') + "end of b\n"};
    ASSERT_TRUE(WriteTextFile(file, contents[0]));

    constexpr int kWritesEach = 500;
    std::array<pid_t, 2> writers{};
    for (size_t i = 0; i < writers.size(); ++i) {
        writers[i] = StartWriter(file, contents[i], kWritesEach);
        ASSERT_GT(writers[i], 0);
    }
    int reads = 0;
    int broken = 0;
    std::array<int, 2> seen{};
    std::array<int, 2> status{};
    std::array<bool, 2> running{true, true};
    while (running[0] || running[1]) {
        const std::optional<std::string> text = ReadTextFile(file);
        ++reads;
        if (text == contents[0])
            ++seen[0];
        else if (text == contents[1])
            ++seen[1];
        else
            ++broken;
        for (size_t i = 0; i < writers.size(); ++i)
            if (running[i] && ::waitpid(writers[i], &status[i], WNOHANG) == writers[i]) running[i] = false;
    }
    EXPECT_EQ(broken, 0) << "of " << reads << " reads";
    EXPECT_GT(seen[0] + seen[1], 0);
    for (size_t i = 0; i < writers.size(); ++i) {
        EXPECT_TRUE(WIFEXITED(status[i]) && WEXITSTATUS(status[i]) == 0) << "writer " << i << " had a failed write";
    }
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"preferences.json"}) << "no temporary is left behind";
    EXPECT_TRUE(Log::Errors().empty()) << Log::Errors()[0];
}

}  // namespace
}  // namespace squish
