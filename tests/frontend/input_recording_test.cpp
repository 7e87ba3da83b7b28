// Input recordings: the text format round-trips every event and frame time bit for bit, bad
// files are refused with the line that is wrong, and the frame driver records and replays the
// same frames.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>

#include "frontend/frame_driver.h"
#include "frontend/input_recording.h"
#include "tests/support/harness.h"

namespace squish {
namespace {

InputRecording Sample() {
    InputRecording rec;
    rec.scene = "SampleScene";
    rec.seed = 12345678901234ull;
    // Frame times and positions that have no short decimal form.
    rec.frames.push_back(
        {1.0f / 60.0f, {InputEvent::TouchDown(3, {640.1f, 360.3f}), InputEvent::MouseMove({0.1f, 1e-7f})}});
    rec.frames.push_back({1.0f / 59.0f, {}});
    rec.frames.push_back(
        {0.0f,
         {InputEvent::TouchMove(3, {641.25f, 359.0f}), InputEvent::TouchUp(3, {641.25f, 359.0f}),
          InputEvent::TouchCancel(4), InputEvent::MouseButton(0, true), InputEvent::MouseButton(2, false),
          InputEvent::KeyDown(Key::Space), InputEvent::KeyUp(Key::Escape)}});
    return rec;
}

TEST(InputRecording, RoundTripsEveryEventAndTimeExactly) {
    const InputRecording rec = Sample();
    const std::string text = rec.Serialize();
    std::string error;
    const std::optional<InputRecording> back = InputRecording::Parse(text, &error);
    ASSERT_TRUE(back.has_value()) << error << "\n" << text;
    EXPECT_EQ(*back, rec);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(back->frames[0].deltaTime), std::bit_cast<std::uint32_t>(1.0f / 60.0f));
    EXPECT_EQ(back->Serialize(), text);
}

TEST(InputRecording, TextIsOneItemALineWithFrameNumbers) {
    const std::string text = Sample().Serialize();
    EXPECT_EQ(text.rfind("squish-input 1\n", 0), 0u);
    EXPECT_NE(text.find("\nscene SampleScene\n"), std::string::npos);
    EXPECT_NE(text.find("\n0 touch-down 3 "), std::string::npos);
    EXPECT_NE(text.find("\n2 key-up escape\n"), std::string::npos);
    EXPECT_NE(text.find("\n2 mouse-button 0 1\n"), std::string::npos);
}

TEST(InputRecording, CommentsAndBlankLinesAreIgnored) {
    const auto rec =
        InputRecording::Parse("# made by hand\nsquish-input 1\n\nframe 0 0.5\n# a press\n0 touch-down 1 2 3\n");
    ASSERT_TRUE(rec.has_value());
    ASSERT_EQ(rec->frames.size(), 1u);
    EXPECT_EQ(rec->frames[0].deltaTime, 0.5f);
    EXPECT_EQ(rec->frames[0].events, std::vector<InputEvent>{InputEvent::TouchDown(1, {2.0f, 3.0f})});
    EXPECT_TRUE(rec->scene.empty());
    EXPECT_FALSE(rec->seed.has_value());
}

TEST(InputRecording, RefusesBadTextNamingTheLine) {
    struct Case {
        const char* text;
        const char* says;
    };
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
        std::string error;
        EXPECT_FALSE(InputRecording::Parse(c.text, &error).has_value()) << c.text;
        EXPECT_NE(error.find(c.says), std::string::npos) << "'" << c.text << "' gave: " << error;
        EXPECT_EQ(error.rfind("line ", 0), 0u) << error;
    }
}

class FrameDriverTest : public test::EngineTest {};

TEST_F(FrameDriverTest, RecordsLiveFramesAndReplaysThemWithTheirTimes) {
    FrameDriver live(*engine);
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
    Engine replayEngine(other.path());
    FrameDriver replay(replayEngine);
    replay.StartReplay(live.recording());
    replay.Push(InputEvent::TouchDown(7, {1.0f, 1.0f}));  // live input is ignored during a replay
    ASSERT_TRUE(replay.RunFrame(1.0f));                   // the measured time is ignored too
    ASSERT_EQ(replayEngine.input.touchCount(), 1);
    EXPECT_EQ(replayEngine.input.GetTouch(0).fingerId, 1);
    EXPECT_EQ(replayEngine.input.GetTouch(0).phase, TouchPhase::Began);
    ASSERT_TRUE(replay.RunFrame(1.0f));
    EXPECT_EQ(replayEngine.input.GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(replay.replayFinished());
    EXPECT_FALSE(replay.RunFrame(1.0f)) << "nothing left to replay";
    EXPECT_EQ(replayEngine.time.time, liveTime);
    EXPECT_EQ(replay.framesRun(), 2);
}

TEST_F(FrameDriverTest, SaveAndLoadGoThroughTheFile) {
    const std::string path = data.File("input.txt");
    ASSERT_TRUE(Sample().Save(path));
    EXPECT_EQ(InputRecording::Load(path), Sample());
    EXPECT_FALSE(InputRecording::Load(data.File("missing.txt")).has_value());
    EXPECT_TRUE(Log::Contains("missing.txt")) << "the failure names the file";
    data.Write("broken.txt", "squish-input 1\nframe 0 x\n");
    EXPECT_FALSE(InputRecording::Load(data.File("broken.txt")).has_value());
    EXPECT_TRUE(Log::Contains("broken.txt: line 2"));
}

}  // namespace
}  // namespace squish
