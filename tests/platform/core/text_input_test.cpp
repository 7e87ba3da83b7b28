// Typed text: what reaches inputString, frame by frame, and what is dropped on the way.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "platform/input.h"

namespace squish {
namespace {

TEST(TextInput, TypedTextIsThisFramesOnlyAndJoinsInOrder) {
    Input in;
    in.PushText("Zo");
    in.PushText("ë");
    EXPECT_EQ(in.inputString(), "") << "pushed text waits for the frame";
    in.BeginFrame();
    EXPECT_EQ(in.inputString(), "Zoë");
    in.BeginFrame();
    EXPECT_EQ(in.inputString(), "");
}

struct TextCase {
    const char* name;
    std::string pushed;
    std::string kept;
};
// googletest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of TextCase. A failing case is then reported by its name instead of a dump of the struct's
// bytes.
void PrintTo(const TextCase& c, std::ostream* os) { *os << c.name; }

class TextFilter : public ::testing::TestWithParam<TextCase> {};

// The whole result is compared, so a case fails both when a bad byte slips through and when a good
// neighbour is swallowed with it.
TEST_P(TextFilter, KeepsWellFormedPrintableCharactersOnly) {
    Input in;
    in.PushText(GetParam().pushed);
    in.BeginFrame();
    EXPECT_EQ(in.inputString(), GetParam().kept);
}

// Some literals are split because a hex escape takes as many hex digits as follow: \x7f directly
// before d would read as \x7fd. Bad sequences sit next to good characters to show where reading
// resumes: in SequenceCutByAnother the two bytes of the unfinished sequence go and the é stays.
// The names become test name suffixes, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(Input, TextFilter,
                         ::testing::Values(TextCase{"Ascii", "Wobble 42", "Wobble 42"},
                                           TextCase{"TwoThreeAndFourBytes", "é€🍮", "é€🍮"},
                                           TextCase{"ControlCharacters",
                                                    "a\tb\nc\x7f"
                                                    "d\xc2\x85"
                                                    "e",
                                                    "abcde"},
                                           TextCase{"StrayContinuationByte",
                                                    "a\x80"
                                                    "b",
                                                    "ab"},
                                           TextCase{"CutSequence", "a\xe2\x82", "a"},
                                           TextCase{"SequenceCutByAnother",
                                                    "\xe2\x82"
                                                    "é",
                                                    "é"},
                                           TextCase{"Overlong",
                                                    "\xc0\xaf\xe0\x80\xaf"
                                                    "x",
                                                    "x"},
                                           TextCase{"Surrogate",
                                                    "\xed\xa0\x80"
                                                    "y",
                                                    "y"},
                                           TextCase{"AboveTheLastCodePoint",
                                                    "\xf4\x90\x80\x80\xf5\x80\x80\x80"
                                                    "z",
                                                    "z"}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(TextInput, BackspaceAndReturnAreKeysLikeTheOthers) {
    Input in;
    in.PushKeyDown(Key::Backspace);
    in.BeginFrame();
    EXPECT_TRUE(in.GetKeyDown(Key::Backspace));
    // Both transitions are queued before one BeginFrame, so the release of one key and the press
    // of another must show in the same frame.
    in.PushKeyUp(Key::Backspace);
    in.PushKeyDown(Key::Return);
    in.BeginFrame();
    EXPECT_TRUE(in.GetKeyUp(Key::Backspace));
    EXPECT_TRUE(in.GetKeyDown(Key::Return));
    EXPECT_FALSE(in.GetKey(Key::Escape));
}

}  // namespace
}  // namespace squish
