/*
 * Checks the static Log sink: which lines it keeps, how they are looked up, and what it echoes to
 * standard error. The tests write through Info and Error, then read back through Lines, Errors and
 * Contains. All of them share one static log, so the fixture resets it both before and after each
 * test.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/engine.h"

namespace squish {
namespace {

using Texts = std::vector<std::string>;

// The log is one per process: every test starts from an empty, quiet log and leaves it so.
class LogSink : public ::testing::Test {
protected:
    LogSink() { Reset(); }
    ~LogSink() override { Reset(); }
    static void Reset() {
        Log::SetEcho(false);
        Log::Clear();
    }
};

TEST_F(LogSink, KeepsEveryLineInOrderWithItsKind) {
    Log::Info("loading");
    Log::Error("no such scene");
    Log::Info("ready");
    EXPECT_EQ(Log::Lines(), (std::vector<LogLine>{{false, "loading"}, {true, "no such scene"}, {false, "ready"}}));
}

TEST_F(LogSink, ErrorsAreTheErrorLinesOnly) {
    EXPECT_TRUE(Log::Errors().empty());
    Log::Info("plain");
    EXPECT_TRUE(Log::Errors().empty()) << "a plain line is not an error";
    Log::Error("first");
    Log::Info("between");
    Log::Error("second");
    EXPECT_EQ(Log::Errors(), (Texts{"first", "second"}));
}

TEST_F(LogSink, ContainsLooksInsideEveryLine) {
    EXPECT_FALSE(Log::Contains("anything"));
    Log::Info("Opening URL https://example.com");
    Log::Error("Scene 'Nowhere' couldn't be loaded");
    EXPECT_TRUE(Log::Contains("example.com"));
    EXPECT_TRUE(Log::Contains("'Nowhere'")) << "error lines too";
    EXPECT_TRUE(Log::Contains("Opening URL https://example.com")) << "a whole line";
    EXPECT_FALSE(Log::Contains("error")) << "the echo's prefix is not part of the line";
    EXPECT_FALSE(Log::Contains("nowhere")) << "case counts";
}

TEST_F(LogSink, ClearEmptiesTheSink) {
    Log::Info("a");
    Log::Error("b");
    Log::Clear();
    EXPECT_TRUE(Log::Lines().empty());
    EXPECT_TRUE(Log::Errors().empty());
    EXPECT_FALSE(Log::Contains("a"));
    Log::Info("c");
    EXPECT_EQ(Log::Lines(), (std::vector<LogLine>{{false, "c"}})) << "logging goes on after a clear";
}

TEST_F(LogSink, KeepsACopyOfTheText) {
    {
        std::string text = "temporary";
        Log::Info(text);
        // The logged string is changed and then goes out of scope, so a sink that held a view of
        // it would fail the comparison below.
        text = "overwritten";
    }
    const char buffer[] = "abcdef";
    // The view covers 3 of the 6 characters, so "abc" must be stored: the length decides, not the
    // terminator.
    Log::Error(std::string_view(buffer, 3));
    EXPECT_EQ(Log::Lines(), (std::vector<LogLine>{{false, "temporary"}, {true, "abc"}}));
}

TEST_F(LogSink, EchoesToStandardErrorOnlyWhenOn) {
    Log::SetEcho(true);
    ::testing::internal::CaptureStderr();
    Log::Info("hello");
    Log::Error("broken");
    const char buffer[] = "abcdef";
    Log::Info(std::string_view(buffer + 1, 3));  // not terminated after its end
    Log::Info("");
    // Plain lines are echoed bare and error lines get the "squish: " prefix. Each ends in one
    // newline, so the empty line adds only "\n".
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "hello\nsquish: broken\nbcd\n\n");

    Log::SetEcho(false);
    ::testing::internal::CaptureStderr();
    Log::Info("quiet");
    Log::Error("quiet too");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    // Four lines were logged with the echo on and two with it off.
    EXPECT_EQ(Log::Lines().size(), 6u) << "the sink keeps lines whether or not they are echoed";
}

}  // namespace
}  // namespace squish
