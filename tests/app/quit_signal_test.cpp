// SIGTERM and SIGINT end a session as the window's close button does: the built program stops
// before its next frame, finishes its recording, keeps its preferences and exits 0.
#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "frontend/input_recording.h"
#include "tests/support/harness.h"

// Starts the built program as a child process, once for each signal, and polls its growing
// recording until enough frames are in it. Only then is the signal sent, the child reaped and its
// exit status checked. The files it left are read last, when nothing writes to them any more.
extern char** environ;

namespace squish {
namespace {

TEST(QuitSignal, EndsTheSessionCleanlyAndKeepsWhatItSaved) {
    for (const int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal == SIGTERM ? "SIGTERM" : "SIGINT");
        test::TempDir out, dataDir;
        const std::string path = out.File("session.txt");
        // The splash stores the sound switch after its two seconds (120 frames), then opens the menu.
        constexpr size_t kPastSplash = 150;
        std::vector<std::string> args = {SQUISH_PROGRAM, "--headless", "--frames",   "1000000",
                                         "--size",       "64x48",      "--seed",     "3",
                                         "--record",     path,         "--data-dir", dataDir.path()};
        std::vector<char*> argv;
        // argv points into the strings of args, so args must not change before the spawn; the null
        // pointer marks the end of the list.
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        pid_t child = 0;
        ASSERT_EQ(posix_spawn(&child, SQUISH_PROGRAM, nullptr, nullptr, argv.data(), environ), 0);

        size_t seen = 0;
        int status = 0;
        bool running = true;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
        while (running && seen < kPastSplash && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            if (const std::optional<InputRecording> now = InputRecording::Parse(out.Read("session.txt")))
                seen = now->frames.size();
            // With WNOHANG, waitpid returns 0 while the child runs; any other result ends the
            // loop.
            running = waitpid(child, &status, WNOHANG) == 0;
        }
        // Must hold before kill: a reaped child's pid may already belong to another process.
        ASSERT_TRUE(running) << "the session ended on its own";
        kill(child, signal);
        ASSERT_EQ(waitpid(child, &status, 0), child);
        // WEXITSTATUS means something only after a normal exit, so this check stops the test
        // first.
        ASSERT_TRUE(WIFEXITED(status)) << "ended by the signal itself, not by the game";
        EXPECT_EQ(WEXITSTATUS(status), 0);

        const std::optional<InputRecording> left = InputRecording::Load(path);
        ASSERT_TRUE(left.has_value());
        EXPECT_GE(left->frames.size(), kPastSplash);
        EXPECT_LT(left->frames.size(), 1000000u);
        // The switch is stored around frame 120, before the 150 frames waited for above.
        EXPECT_NE(dataDir.Read("preferences.json").find("\"sounds\""), std::string::npos)
            << dataDir.Read("preferences.json");
    }
}

}  // namespace
}  // namespace squish
