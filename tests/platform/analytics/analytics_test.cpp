/*
 * Checks the way of an event from LogEvent, which stamps it with the unscaled time, to a line in
 * the file logger's memory and, at the end of the frame, in a file in the data folder. Tests
 * therefore log, step a frame and only then read the file. Later ones push the file past its size
 * limit, start from a full one and make the folder unwritable, where saved lines are lost but the
 * lines in memory are kept.
 */
#include "platform/analytics/analytics_system.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/harness.h"

namespace squish {
namespace {

// Line breaks are dropped and a final one adds no empty entry: "a\nb\n" gives two lines, empty
// text none.
std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

class AnalyticsTest : public test::EngineTest {
protected:
    Analytics& analytics() { return engine->GetSystem<Analytics>(); }
    const std::vector<std::string>& sink() { return analytics().fileLogger()->lines(); }
    std::string FileText(const char* name = "analytics.jsonl") { return data.Read(name); }
};

// Three steps of 0.25 s make 0.75 s unscaled but 0.375 s of game time, so the wrong clock would
// show. One name holds a line break; that there are still as many lines as names proves it was
// escaped.
TEST_F(AnalyticsTest, EachEventIsOneJsonLineWithUnscaledTimeWrittenAtTheFramesEnd) {
    const std::vector<std::string> names = {"ShowReward_GG", "quote \" and backslash \\", "line\nbreak\ttab\x01",
                                            "slime \xc3\xa9t\xc3\xa9", ""};
    engine->time.timeScale = 0.5f;
    Step(3, 0.25f);
    std::vector<float> times;
    for (const std::string& name : names) {
        analytics().LogEvent(name);
        // Read before the step that writes the file, so a stamp taken at writing time would
        // differ.
        times.push_back(engine->time.unscaledTime);
    }
    EXPECT_FALSE(std::filesystem::exists(data.File("analytics.jsonl"))) << "LogEvent never writes the file";
    Step();
    std::vector<std::string> lines = SplitLines(FileText());
    ASSERT_EQ(lines.size(), names.size());
    EXPECT_EQ(lines, sink());
    for (size_t i = 0; i < names.size(); ++i) {
        nlohmann::json line = nlohmann::json::parse(lines[i]);
        EXPECT_EQ(line.size(), 2u) << lines[i];
        EXPECT_EQ(line["event"], names[i]);
        EXPECT_EQ(line["t"].get<float>(), 0.75f) << "unscaled seconds, not the half-speed game time";
        EXPECT_EQ(line["t"].get<float>(), times[i]);
    }
    // Parsing hides the order of the keys and the spacing; the raw text pins both.
    EXPECT_EQ(lines[0], R"({"t":0.75,"event":"ShowReward_GG"})");
}

// The byte ff cannot occur in UTF-8. U+FFFD, encoded as ef bf bd, takes its place and the text
// around it stays.
TEST_F(AnalyticsTest, NameThatIsNotUtf8IsWrittenWithReplacementCharacters) {
    analytics().LogEvent("bad \xff byte");
    Step();
    nlohmann::json line = nlohmann::json::parse(SplitLines(FileText()).at(0));
    EXPECT_EQ(line["event"], "bad \xef\xbf\xbd byte");
}

// The state changes at once, but the callback waits for the next frame and runs only once. The
// single line in the sink also shows that Initialize logs no event of its own.
TEST_F(AnalyticsTest, InitializeAnswersOnALaterFrameOnTheMainThread) {
    EXPECT_FALSE(analytics().IsInitialized());
    std::vector<std::thread::id> answered;
    analytics().Initialize(
        {}, [&] { answered.push_back(std::this_thread::get_id()); }, [](bool) {});
    EXPECT_TRUE(analytics().IsInitialized());
    EXPECT_TRUE(answered.empty());
    Step();
    ASSERT_EQ(answered.size(), 1u);
    EXPECT_EQ(answered[0], std::this_thread::get_id());
    analytics().ActivateApp();
    Step(3);
    EXPECT_EQ(answered.size(), 1u);
    ASSERT_EQ(sink().size(), 1u);
    EXPECT_EQ(nlohmann::json::parse(sink()[0])["event"], AnalyticsLogger::kActivateEvent);
}

// Numbered events of one length, so the files' lengths and the lost lines can be counted.
std::string EventName(int n) {
    // 42 becomes event_00000042. A number of more than eight digits is not allowed: the unsigned
    // subtraction would wrap to a huge count.
    std::string digits = std::to_string(n);
    return "event_" + std::string(8 - digits.size(), '0') + digits;
}

// The quote and event_ are seven characters, so the digits start at at + 7. The key "event" does
// not match, having a quote in place of the underscore.
int EventNumber(const std::string& line) {
    size_t at = line.find("\"event_");
    return at == std::string::npos ? -1 : std::stoi(line.substr(at + 7, 8));
}

TEST_F(AnalyticsTest, FileIsSetAsideAtOneMegabyteKeepingOneOldFile) {
    constexpr std::uintmax_t kLimit = 1u << 20;
    constexpr int kPerFrame = 1000;
    int logged = 0;
    for (int frame = 0; frame < 70; ++frame) {  // about 2.6 MB in all: two files set aside
        for (int i = 0; i < kPerFrame; ++i) analytics().LogEvent(EventName(logged++));
        Step();
        // Checked in each frame, since the file starts anew when set aside and its last size would
        // hide an earlier excess.
        ASSERT_LE(std::filesystem::file_size(data.File("analytics.jsonl")), kLimit);
    }
    EXPECT_FALSE(std::filesystem::exists(data.File("analytics.jsonl.2")));
    std::vector<std::string> old = SplitLines(FileText("analytics.jsonl.1"));
    std::vector<std::string> current = SplitLines(FileText());
    ASSERT_FALSE(old.empty());
    ASSERT_FALSE(current.empty());
    EXPECT_LE(std::filesystem::file_size(data.File("analytics.jsonl.1")), kLimit);
    // One frame adds 1000 lines, so a file set aside for lack of room ends within about that much
    // of the limit. The factor 2 leaves slack for line breaks and longer time stamps.
    EXPECT_GT(std::filesystem::file_size(data.File("analytics.jsonl.1")), kLimit - 2 * kPerFrame * old[0].size())
        << "set aside only when the next frame's lines would not fit";
    EXPECT_GT(EventNumber(old.front()), 0) << "the oldest file went";
    // The two files hold the latest events without a gap, the newest last.
    std::vector<std::string> both = old;
    both.insert(both.end(), current.begin(), current.end());
    for (size_t i = 0; i < both.size(); ++i)
        ASSERT_EQ(EventNumber(both[i]), EventNumber(both[0]) + static_cast<int>(i)) << "line " << i;
    EXPECT_EQ(EventNumber(both.back()), logged - 1);
    EXPECT_EQ(static_cast<int>(sink().size()), logged);
}

// The old file is exactly at the limit, so not even one line fits. Counting only this session's
// bytes would append to it; instead it is set aside unchanged.
TEST_F(AnalyticsTest, FileOfAnEarlierSessionCountsTowardsTheLimit) {
    std::string earlier(std::size_t{1} << 20, 'x');
    earlier.back() = '\n';
    data.Write("analytics.jsonl", earlier);
    analytics().LogEvent("first of this session");
    Step();
    EXPECT_EQ(FileText("analytics.jsonl.1"), earlier);
    EXPECT_EQ(SplitLines(FileText()).size(), 1u);
}

TEST_F(AnalyticsTest, FolderThatCannotBeWrittenLogsOneErrorAndTheGameGoesOn) {
    // A plain file where the folder was: no one can write into it, root included.
    std::filesystem::remove_all(data.path());
    {
        std::ofstream blocker(data.path());
        blocker << "not a folder";
    }
    for (int frame = 0; frame < 5; ++frame) {
        analytics().LogEvent("lost " + std::to_string(frame));
        Step();
    }
    std::vector<std::string> errors = Log::Errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("analytics.jsonl"), std::string::npos) << errors[0];
    EXPECT_EQ(sink().size(), 5u) << "the sink keeps every event";
    EXPECT_EQ(engine->frameCount(), 5);

    // Once it can be written again, the new events are saved.
    std::filesystem::remove(data.path());
    std::filesystem::create_directory(data.path());
    analytics().LogEvent("saved");
    Step();
    // Only the new event is there: the five lost ones are not written later.
    EXPECT_EQ(SplitLines(FileText()).size(), 1u);
    EXPECT_EQ(Log::Errors().size(), 1u);
}

}  // namespace
}  // namespace squish
