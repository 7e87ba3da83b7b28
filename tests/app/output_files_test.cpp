// The files the program writes (--record, --screenshot): a path it cannot create is refused
// before the first frame and nothing is created, not even a folder; a session that fails before
// its first frame leaves no recording; a recording keeps every frame played when the program dies
// in the middle of a session.
#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <thread>

#include "app/app.h"
#include "frontend/input_recording.h"
#include "tests/support/harness.h"

extern char** environ;

namespace squish {
namespace {

namespace fs = std::filesystem;

// A short session on SDL's offscreen drivers, small enough to be quick.
AppOptions SmallSession(const std::string& dataDir, bool headless) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    AppOptions o;
    o.headless = headless;
    o.scene = "SampleScene";
    o.dataDir = dataDir;
    o.frames = 2;
    o.width = 64;
    o.height = 48;
    return o;
}

std::vector<std::string> FilesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        names.push_back(fs::relative(entry.path(), folder).string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(OutputFiles, APathThatCannotBeCreatedIsRefusedBeforeTheFirstFrame) {
    const std::string longName = std::string(300, 'n') + ".txt";  // longer than a file name may be
    struct Case {
        const char* what;
        bool headless;
        std::string record, screenshot;  // in the case's own folder
        int code;
        std::string says;  // the folder or file the message names, in the case's folder
    };
    const Case cases[] = {
        {"recording in a missing folder", true, "none/deeper/r.txt", "", 2, "none/deeper"},
        {"recording in a missing folder, window", false, "none/r.txt", "", 2, "none"},
        {"screenshot in a missing folder", true, "", "none/deeper/x.png", 2, "none/deeper"},
        {"recording under a file", true, "a-file/r.txt", "", 2, "a-file"},
        {"screenshot under a file", true, "", "a-file/x.png", 2, "a-file"},
        {"recording onto a folder", true, "/", "", 2, ""},
        {"recording that cannot be created", true, longName, "", 1, longName},
    };
    for (const Case& c : cases) {
        test::TempDir data, dataDir;
        data.Write("a-file", "not a folder");
        AppOptions o = SmallSession(dataDir.path(), c.headless);
        if (!c.record.empty()) o.record = data.path() + "/" + c.record;
        if (!c.screenshot.empty()) o.screenshot = data.File(c.screenshot);
        std::ostringstream out, err;
        EXPECT_EQ(RunApp(o, out, err), c.code) << c.what << ": " << err.str();
        const std::string said = err.str(), named = c.says.empty() ? data.path() : data.File(c.says);
        EXPECT_EQ(out.str(), "") << c.what << ": no frame ran";
        EXPECT_EQ(said.rfind("squish: ", 0), 0u) << c.what << ": " << said;
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << c.what << ": one line: " << said;
        EXPECT_NE(said.find(named), std::string::npos) << c.what << ": names " << named << ": " << said;
        EXPECT_EQ(FilesIn(data.path()), std::vector<std::string>{"a-file"}) << c.what << ": nothing is created";
    }
}

// Without a display a window session fails before its first frame: there is nothing to replay,
// so no recording is left, and an older file of that name is kept as it was.
TEST(OutputFiles, ASessionThatFailsBeforeItsFirstFrameLeavesNoRecording) {
    test::TempDir data, dataDir;
    data.Write("old.txt", "squish-input 1\nframe 0 0.5\n");
    for (const char* name : {"press.txt", "old.txt"}) {
        AppOptions o = SmallSession(dataDir.path(), false);
        o.frames = 0;  // endless: refused on a display nobody sees
        o.record = data.File(name);
        std::ostringstream out, err;
        testing::internal::CaptureStderr();
        EXPECT_EQ(RunApp(o, out, err), 1) << name;
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_NE(said.find("no display"), std::string::npos) << said;
    }
    EXPECT_EQ(FilesIn(data.path()), std::vector<std::string>{"old.txt"}) << "no recording, no temporary";
    EXPECT_EQ(data.Read("old.txt"), "squish-input 1\nframe 0 0.5\n");
}

// The built program records a long headless session and is killed, as a crash would end it,
// once a few frames are in the file: the file reads back as a recording of those frames.
TEST(OutputFiles, ARecordingKeepsTheFramesPlayedWhenTheProgramIsKilled) {
    test::TempDir data, dataDir;
    const std::string path = data.File("press.txt");
    constexpr int kAsked = 1000;  // frames the session would run: far more than it gets to
    constexpr size_t kSeen = 3;   // frames in the file when it is killed
    std::vector<std::string> args = {SQUISH_PROGRAM, "--headless",  "--frames", std::to_string(kAsked),
                                     "--size",       "64x48",       "--scene",  "SampleScene",
                                     "--seed",       "7",           "--record", path,
                                     "--data-dir",   dataDir.path()};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    ASSERT_EQ(posix_spawn(&child, SQUISH_PROGRAM, nullptr, nullptr, argv.data(), environ), 0);

    // Waits for the frames while the program still runs; a file that appears only when the
    // session is over has all of them.
    size_t seen = 0;
    int status = 0;
    bool running = true;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    while (running && seen < kSeen && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        if (const std::optional<InputRecording> now = InputRecording::Parse(data.Read("press.txt")))
            seen = now->frames.size();
        running = waitpid(child, &status, WNOHANG) == 0;
    }
    if (running) {
        kill(child, SIGKILL);
        ASSERT_EQ(waitpid(child, &status, 0), child);
    }
    EXPECT_TRUE(WIFSIGNALED(status)) << "the program ran to its end before its recording had " << kSeen
                                     << " frames (it had " << seen << ")";

    const std::optional<InputRecording> left = InputRecording::Load(path);
    ASSERT_TRUE(left.has_value());
    EXPECT_GE(left->frames.size(), kSeen);
    EXPECT_LT(left->frames.size(), static_cast<size_t>(kAsked));
    EXPECT_EQ(left->scene, "SampleScene");
    EXPECT_EQ(left->seed, 7u);
    for (const RecordedFrame& f : left->frames) EXPECT_EQ(f.deltaTime, 1.0f / 60.0f);
}

}  // namespace
}  // namespace squish
