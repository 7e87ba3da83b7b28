// Input recordings: the text format round-trips every event and frame time bit for bit, bad
// files are refused with the line that is wrong, a file cut after any line still reads, the frame
// driver records and replays the same frames, and a recording file holds each frame once it ran.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <filesystem>

#include "frontend/frame_driver.h"
#include "frontend/input_recording.h"
#include "platform/storage.h"
#include "tests/support/harness.h"

namespace squish {
namespace {

// Checks input recordings at three levels: the text made by Serialize and read back by Parse, the
// frame driver that gathers pushed events into frames, and the writer that puts those frames in a
// file. The text tests share one recording built here, with a seed, frame times and events that
// are awkward to write as text. The driver tests push events before RunFrame, which closes them
// into one frame with its time. The file tests go through Open, StartRecording, frames and then
// Finish or Close, and load the file from disk to see what a reader would get.
InputRecording Sample() {
    InputRecording rec;
    rec.scene = "SampleScene";
    // Needs more than 32 bits, so a reader that narrows the seed fails the round trip.
    rec.seed = 12345678901234ull;
    // Frame times and positions that have no short decimal form.
    rec.frames.push_back(
        {1.0f / 60.0f, {InputEvent::TouchDown(3, {640.1f, 360.3f}), InputEvent::MouseMove({0.1f, 1e-7f})}});
    // A frame with no events: its time still has to be kept, or the later frames would shift down
    // by one.
    rec.frames.push_back({1.0f / 59.0f, {}});
    // A frame time of zero is valid, while negative times and nan are refused further down. The
    // events must also come back in this order.
    rec.frames.push_back(
        {0.0f,
         {InputEvent::TouchMove(3, {641.25f, 359.0f}), InputEvent::TouchUp(3, {641.25f, 359.0f}),
          InputEvent::TouchCancel(4), InputEvent::MouseButton(0, true), InputEvent::MouseButton(2, false),
          InputEvent::KeyDown(Key::Space), InputEvent::KeyUp(Key::Escape), InputEvent::KeyDown(Key::Backspace),
          InputEvent::KeyUp(Key::Return), InputEvent::Typed("Zoë 50% #1\t🍮")}});
    return rec;
}

TEST(InputRecording, RoundTripsEveryEventAndTimeExactly) {
    const InputRecording rec = Sample();
    const std::string text = rec.Serialize();
    std::string error;
    const std::optional<InputRecording> back = InputRecording::Parse(text, &error);
    ASSERT_TRUE(back.has_value()) << error << "\n" << text;
    EXPECT_EQ(*back, rec);
    // Compares the bits, so a time that comes back off by its last binary digit fails here.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(back->frames[0].deltaTime), std::bit_cast<std::uint32_t>(1.0f / 60.0f));
    // Writing the parsed recording again must give the same text, so loading and saving a file
    // does not alter it.
    EXPECT_EQ(back->Serialize(), text);
}

TEST(InputRecording, TextIsOneItemALineWithFrameNumbers) {
    const std::string text = Sample().Serialize();
    // Searching backwards from position 0 can only match at the very start, so this is a
    // starts-with test.
    EXPECT_EQ(text.rfind("squish-input 1\n", 0), 0u);
    // The newlines on both sides pin a whole line, not just a part of one.
    EXPECT_NE(text.find("\nscene SampleScene\n"), std::string::npos);
    // Stops before the position, because the decimal digits chosen for 640.1f are not fixed by
    // this test.
    EXPECT_NE(text.find("\n0 touch-down 3 "), std::string::npos);
    EXPECT_NE(text.find("\n2 key-up escape\n"), std::string::npos);
    EXPECT_NE(text.find("\n2 mouse-button 0 1\n"), std::string::npos);
}

TEST(InputRecording, TypedTextIsOneWordOfEscapedBytes) {
    const std::string text = Sample().Serialize();
    // The text is escaped byte by byte in UTF-8: ë becomes %C3%AB, each space %20, the percent
    // sign %25, the tab %09 and the emoji four escapes. The # stays as it is.
    EXPECT_NE(text.find("\n2 text Zo%C3%AB%2050%25%20#1%09%F0%9F%8D%AE\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\n2 key-down backspace\n"), std::string::npos);
    EXPECT_NE(text.find("\n2 key-up return\n"), std::string::npos);
    // In turn: no word at all, two words, an escape cut short, a digit that is not hexadecimal,
    // and a percent sign with nothing after it.
    for (const char* bad : {"0 text", "0 text a b", "0 text %4", "0 text %G0", "0 text 100%"}) {
        std::string error;
        EXPECT_FALSE(InputRecording::Parse(std::string("squish-input 1\nframe 0 0.5\n") + bad + "\n", &error)) << bad;
        EXPECT_NE(error.find("line 3"), std::string::npos) << error;
    }
}

TEST(InputRecording, AScenesNameWithASpaceRoundTrips) {
    InputRecording rec = Sample();
    rec.scene = "Picture Slime";
    const std::string text = rec.Serialize();
    EXPECT_NE(text.find("\nscene Picture%20Slime\n"), std::string::npos) << text;
    const auto back = InputRecording::Parse(text);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->scene, "Picture Slime");
    std::string error;
    // Unescaped, the space splits the name into two words, and the reader refuses the line instead
    // of keeping only the first word.
    EXPECT_FALSE(InputRecording::Parse("squish-input 1\nscene Picture Slime\n", &error));
    EXPECT_NE(error.find("line 2: scene takes one name"), std::string::npos) << error;
}

TEST(InputRecording, CommentsAndBlankLinesAreIgnored) {
    const auto rec =
        InputRecording::Parse("# made by hand\nsquish-input 1\n\nframe 0 0.5\n# a press\n0 touch-down 1 2 3\n");
    ASSERT_TRUE(rec.has_value());
    ASSERT_EQ(rec->frames.size(), 1u);
    // 0.5 has an exact binary form, so plain equality is enough.
    EXPECT_EQ(rec->frames[0].deltaTime, 0.5f);
    EXPECT_EQ(rec->frames[0].events, std::vector<InputEvent>{InputEvent::TouchDown(1, {2.0f, 3.0f})});
    // The scene and seed lines are optional: without them the name is empty and the seed has no
    // value, which differs from a seed of 0.
    EXPECT_TRUE(rec->scene.empty());
    EXPECT_FALSE(rec->seed.has_value());
}

TEST(InputRecording, RefusesBadTextNamingTheLine) {
    struct Case {
        const char* text;
        const char* says;
    };
    // The fault is in the last line of each text. Frame numbers start at 0, and an event must
    // carry the number of the latest frame line, so an event of frame 0 after frame 1 is refused
    // even though frame 0 exists.
    const Case cases[] = {
        {"", "line"},
        {"hello\n", "not a squish input recording"},
        {"squish-input 2\n", "version"},
        {"squish-input 1\nframe 1 0.1\n", "numbered"},
        {"squish-input 1\nframe 0 -0.1\n", "frame time"},
        {"squish-input 1\nframe 0 nan\n", "frame time"},
        {"squish-input 1\n0 touch-down 1 2 3\n", "follow the line of its own frame"},
        {"squish-input 1\nframe 0 0.1\nframe 1 0.1\n0 touch-down 1 2 3\n", "own frame"},
        {"squish-input 1\nframe 0 0.1\n0 wiggle 1\n", "unknown event"},
        {"squish-input 1\nframe 0 0.1\n0 touch-down 1 2\n", "bad arguments"},
        {"squish-input 1\nframe 0 0.1\n0 mouse-button 5 1\n", "bad arguments"},
        {"squish-input 1\nframe 0 0.1\n0 mouse-button 0 2\n", "bad arguments"},
        {"squish-input 1\nframe 0 0.1\n0 key-up shift\n", "bad arguments"},
        {"squish-input 1\nseed -4\n", "seed"},
        {"squish-input 1\nvolume 11\n", "unknown line"},
    };
    for (const Case& c : cases) {
        // A fresh string for each case, so a message left by an earlier one cannot pass the check.
        std::string error;
        EXPECT_FALSE(InputRecording::Parse(c.text, &error).has_value()) << c.text;
        EXPECT_NE(error.find(c.says), std::string::npos) << "'" << c.text << "' gave: " << error;
        // Even the empty text must give a message that starts with a line.
        EXPECT_EQ(error.rfind("line ", 0), 0u) << error;
    }
}

// A recording is read without an end mark: cut after any of its lines, it reads back as the
// frames up to the cut (the last one with the events that made it in).
TEST(InputRecording, ACutAfterAnyLineReadsBackAsTheFramesBeforeIt) {
    const InputRecording whole = Sample();
    const std::string text = whole.Serialize();
    // The first cut falls right after the header, so scene and seed are whole in every part. Each
    // next cut is one past the following newline, so a part ends with a complete line.
    for (size_t cut = whole.SerializeHeader().size(); cut <= text.size(); cut = text.find('\n', cut) + 1) {
        std::string error;
        const std::optional<InputRecording> part = InputRecording::Parse(text.substr(0, cut), &error);
        ASSERT_TRUE(part.has_value()) << "cut at " << cut << ": " << error;
        EXPECT_EQ(part->scene, whole.scene);
        EXPECT_EQ(part->seed, whole.seed);
        const size_t n = part->frames.size();
        ASSERT_LE(n, whole.frames.size());
        // Written as f + 1 < n because n is unsigned: with no frames, n - 1 would wrap around to a
        // huge count.
        for (size_t f = 0; f + 1 < n; ++f) EXPECT_EQ(part->frames[f], whole.frames[f]) << "cut at " << cut;
        // Right after the header there are no frames, and back() on an empty vector is undefined.
        if (n == 0) continue;
        const RecordedFrame& last = part->frames.back();
        const RecordedFrame& full = whole.frames[n - 1];
        EXPECT_EQ(last.deltaTime, full.deltaTime);
        // The comparison below reads as many events from the full frame as the part has, so the
        // part must not be longer.
        ASSERT_LE(last.events.size(), full.events.size());
        EXPECT_TRUE(std::equal(last.events.begin(), last.events.end(), full.events.begin())) << "cut at " << cut;
        if (cut == text.size()) {
            EXPECT_EQ(*part, whole);
            // The loop has to end here: past the last newline find returns npos, and npos + 1
            // wraps to 0, which would start again with an empty text.
            break;
        }
    }
}

class FrameDriverTest : public test::EngineTest {};

TEST_F(FrameDriverTest, RecordsLiveFramesAndReplaysThemWithTheirTimes) {
    FrameDriver live(*engine);
    // No writer is given, so the driver keeps the frames in memory, where recording() shows them.
    live.StartRecording({"", 9u, {}});
    live.Push(InputEvent::TouchDown(1, {10.0f, 20.0f}));
    live.RunFrame(0.02f);
    live.Push(InputEvent::TouchUp(1, {12.0f, 20.0f}));
    live.RunFrame(0.05f);
    ASSERT_EQ(live.recording().frames.size(), 2u);
    EXPECT_EQ(live.recording().frames[0].events, std::vector<InputEvent>{InputEvent::TouchDown(1, {10.0f, 20.0f})});
    EXPECT_EQ(live.recording().frames[1].deltaTime, 0.05f);
    const float liveTime = engine->time.time;

    test::TempDir other;
    // A second engine with its own folder, so its clock and touches come from the replay alone.
    Engine replayEngine(other.path());
    FrameDriver replay(replayEngine);
    replay.StartReplay(live.recording());
    replay.Push(InputEvent::TouchDown(7, {1.0f, 1.0f}));  // live input is ignored during a replay
    ASSERT_TRUE(replay.RunFrame(1.0f));                   // the measured time is ignored too
    // One touch with finger 1 shows that the recorded press arrived and the pushed finger 7 did
    // not.
    ASSERT_EQ(replayEngine.input.touchCount(), 1);
    EXPECT_EQ(replayEngine.input.GetTouch(0).fingerId, 1);
    EXPECT_EQ(replayEngine.input.GetTouch(0).phase, TouchPhase::Began);
    ASSERT_TRUE(replay.RunFrame(1.0f));
    EXPECT_EQ(replayEngine.input.GetTouch(0).phase, TouchPhase::Ended);
    // The replay counts as finished once its last frame has run, before any further RunFrame is
    // refused.
    EXPECT_TRUE(replay.replayFinished());
    EXPECT_FALSE(replay.RunFrame(1.0f)) << "nothing left to replay";
    // Exact equality is intended: both engines were given 0.02 and then 0.05, not the 1.0 passed
    // to RunFrame here.
    EXPECT_EQ(replayEngine.time.time, liveTime);
    // The refused third call does not count as a frame.
    EXPECT_EQ(replay.framesRun(), 2);
}

TEST_F(FrameDriverTest, SaveAndLoadGoThroughTheFile) {
    const std::string path = data.File("input.txt");
    ASSERT_TRUE(Sample().Save(path));
    // An empty optional is unequal to any recording, so a failed load fails here too.
    EXPECT_EQ(InputRecording::Load(path), Sample());
    EXPECT_FALSE(InputRecording::Load(data.File("missing.txt")).has_value());
    EXPECT_TRUE(Log::Contains("missing.txt")) << "the failure names the file";
    data.Write("broken.txt", "squish-input 1\nframe 0 x\n");
    EXPECT_FALSE(InputRecording::Load(data.File("broken.txt")).has_value());
    EXPECT_TRUE(Log::Contains("broken.txt: line 2"));
}

// A session recorded to a file: the file holds every frame as soon as it has run, and nothing
// is left of a session that ends before its first frame.
class RecordingFileTest : public test::EngineTest {
protected:
    const std::string path = data.File("press.txt");
    const InputRecording header{"SampleScene", 21u, {}};
    InputRecordingWriter file;
    // Built along with the fixture, before SetUp runs, so the base class must already have its
    // engine by then. Being declared after the writer, the driver is destroyed before it.
    FrameDriver driver{*engine};

    void Start() {
        std::string error;
        // A failed ASSERT leaves only this helper; the test that called it goes on.
        ASSERT_TRUE(file.Open(path, header, &error)) << error;
        driver.StartRecording(header, &file);
    }
    // Frame `i` of the play: a finger goes down, moves on each frame, and lifts on the fifth.
    void PlayFrame(int i) {
        const Vector2 at{10.0f + 3.0f * static_cast<float>(i), 20.0f};
        driver.Push(i == 0 ? InputEvent::TouchDown(1, at) : InputEvent::TouchMove(1, at));
        // The fifth frame holds two events, a move and a lift, both at x = 10 + 3 * 4 = 22.
        if (i == 4) driver.Push(InputEvent::TouchUp(1, at));
        driver.RunFrame(0.01f * static_cast<float>(i + 1));
    }
    // What PlayFrame(i) should leave in the file. It repeats the same float arithmetic so that the
    // results are equal bit for bit; change the two together.
    static RecordedFrame PlayedFrame(int i) {
        const Vector2 at{10.0f + 3.0f * static_cast<float>(i), 20.0f};
        RecordedFrame f{0.01f * static_cast<float>(i + 1), {}};
        f.events.push_back(i == 0 ? InputEvent::TouchDown(1, at) : InputEvent::TouchMove(1, at));
        if (i == 4) f.events.push_back(InputEvent::TouchUp(1, at));
        return f;
    }
    std::vector<std::string> Files() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(data.path()))
            names.push_back(entry.path().filename().string());
        // A directory iterator gives its entries in no set order.
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(RecordingFileTest, HoldsEveryFramePlayedWhileTheSessionRuns) {
    Start();
    EXPECT_FALSE(FileExists(path)) << "no recording before its first frame";
    for (int i = 0; i < 6; ++i) {
        PlayFrame(i);
        // Read while the writer is still open, so each frame must have reached the file by the end
        // of its RunFrame and not wait in a buffer.
        const std::optional<InputRecording> now = InputRecording::Load(path);
        ASSERT_TRUE(now.has_value()) << "after frame " << i;
        EXPECT_EQ(now->scene, "SampleScene");
        EXPECT_EQ(now->seed, 21u);
        ASSERT_EQ(now->frames.size(), static_cast<size_t>(i + 1));
        // Checking the newest frame is enough here, as each earlier one was checked on its own
        // turn.
        EXPECT_EQ(now->frames.back(), PlayedFrame(i)) << "frame " << i;
    }
    EXPECT_TRUE(driver.recording().frames.empty()) << "the frames are in the file, not kept in memory";
    EXPECT_TRUE(file.Finish());
    const std::optional<InputRecording> done = InputRecording::Load(path);
    ASSERT_TRUE(done.has_value());
    EXPECT_EQ(done->frames.size(), 6u);
    EXPECT_EQ(Files(), std::vector<std::string>{"press.txt"}) << "the temporary file is gone";
}

TEST_F(RecordingFileTest, ASessionEndedWithoutFinishKeepsItsFrames) {
    Start();
    for (int i = 0; i < 3; ++i) PlayFrame(i);
    // Close without Finish, as when a session breaks off: the frames already played must stay
    // readable.
    file.Close();
    const std::optional<InputRecording> kept = InputRecording::Load(path);
    ASSERT_TRUE(kept.has_value());
    EXPECT_EQ(kept->frames, (std::vector<RecordedFrame>{PlayedFrame(0), PlayedFrame(1), PlayedFrame(2)}));
}

TEST_F(RecordingFileTest, ASessionEndedBeforeItsFirstFrameLeavesNothing) {
    // An older recording under the same name, which a session without frames must not replace when
    // it is only closed.
    data.Write("press.txt", "squish-input 1\n");
    Start();
    file.Close();
    EXPECT_EQ(Files(), std::vector<std::string>{"press.txt"}) << "no temporary file left";
    EXPECT_EQ(data.Read("press.txt"), "squish-input 1\n") << "the older file is untouched";

    // A session that went well with no frame still leaves its (empty) recording.
    Start();
    // Unlike Close, Finish puts the recording in place even with no frames, so the older file is
    // replaced by one that holds just the header.
    EXPECT_TRUE(file.Finish());
    const std::optional<InputRecording> empty = InputRecording::Load(path);
    ASSERT_TRUE(empty.has_value());
    EXPECT_EQ(*empty, header);
}

TEST_F(RecordingFileTest, OpenSaysWhyAFileCannotBeMade) {
    data.Write("a-file", "");
    struct Case {
        std::string path;
        const char* says;
    };
    // In turn: the parent folder is missing, the parent is a plain file, the path is itself a
    // folder, and the same folder with a trailing slash. The first two messages are the system's
    // own error texts.
    const Case cases[] = {
        {data.File("none/press.txt"), "No such file"},
        {data.File("a-file/press.txt"), "Not a directory"},
        {data.path(), "folder"},
        {data.path() + "/", "folder"},
    };
    for (const Case& c : cases) {
        InputRecordingWriter writer;
        std::string error;
        EXPECT_FALSE(writer.Open(c.path, header, &error)) << c.path;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.path << ": " << error;
        EXPECT_FALSE(writer.isOpen());
    }
    EXPECT_EQ(Files(), std::vector<std::string>{"a-file"}) << "nothing is created, no folder either";
}

// A full disk, as a file-size limit gives it: the write that does not fit is cut back, so the
// file ends after the last whole frame, and the failure is logged once, naming the file.
TEST_F(RecordingFileTest, AWriteThatFailsLeavesWholeFrames) {
    Start();
    PlayFrame(0);
    rlimit before{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
    // Leaves room for 10 bytes past the first frame, so the next write starts to fit and then runs
    // out, which is what would leave a torn line.
    const auto keep = static_cast<rlim_t>(std::filesystem::file_size(path) + 10);  // part of the next frame
    rlimit limited = before;
    // Only the soft limit is lowered; the hard one stays, so the process may raise the soft limit
    // back afterwards.
    limited.rlim_cur = keep;
    // By default SIGXFSZ ends the process. Ignored, it lets the write fail with an error that the
    // writer can handle.
    void (*oldHandler)(int) = signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    // The first of these frames hits the limit; the others run after the failure and must add
    // neither text nor another logged error.
    for (int i = 1; i < 5; ++i) PlayFrame(i);
    // The limit holds for the whole process, so it is lifted before the checks, which may need to
    // write files themselves.
    setrlimit(RLIMIT_FSIZE, &before);
    signal(SIGXFSZ, oldHandler);

    EXPECT_TRUE(file.failed());
    EXPECT_FALSE(file.Finish());
    EXPECT_EQ(Log::Errors().size(), 1u);
    EXPECT_TRUE(Log::Contains("press.txt")) << "names the file";
    const std::string text = data.Read("press.txt");
    EXPECT_EQ(text.back(), '\n') << "whole lines only";
    const std::optional<InputRecording> kept = InputRecording::Parse(text);
    ASSERT_TRUE(kept.has_value());
    // Frame 1 is gone altogether, including the bytes of it that did fit.
    EXPECT_EQ(kept->frames, std::vector<RecordedFrame>{PlayedFrame(0)});
}

}  // namespace
}  // namespace squish
