// The text field: focus by a press, typing, Backspace and Return, the character limit, letting go.
#include "platform/ui/input_field.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "tests/platform/ui/ui_test_fixture.h"

namespace squish {
namespace {

// Expected results for one string. Lengths are in characters, prefix3 is in bytes, and the two
// differ once a character takes more than one byte.
struct Utf8Case {
    const char* name;
    std::string text;
    size_t length;
    size_t prefix3;  // bytes of the first three characters
    std::string withoutLast;
};
void PrintTo(const Utf8Case& c, std::ostream* os) { *os << c.name; }

class Utf8Helpers : public ::testing::TestWithParam<Utf8Case> {};

// Cutting at three characters must return the whole text when it is shorter, and dropping from an
// empty string must leave it empty.
TEST_P(Utf8Helpers, CountCutAndDropWholeCharacters) {
    const Utf8Case& c = GetParam();
    EXPECT_EQ(Utf8Length(c.text), c.length);
    EXPECT_EQ(Utf8Prefix(c.text, 3).size(), c.prefix3);
    EXPECT_EQ(std::string(Utf8DropLast(c.text)), c.withoutLast);
}

// In MultiByte the first three characters take 2 + 3 + 4 = 9 bytes. EndsInFourBytes takes 1 + 1 +
// 4 = 6, and dropping its last character must remove all four bytes.
INSTANTIATE_TEST_SUITE_P(InputField, Utf8Helpers,
                         ::testing::Values(Utf8Case{"Empty", "", 0, 0, ""}, Utf8Case{"Ascii", "abcd", 4, 3, "abc"},
                                           Utf8Case{"MultiByte", "é€🍮x", 4, 9, "é€🍮"},
                                           Utf8Case{"EndsInFourBytes", "ab🍮", 3, 6, "ab"}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

// Builds a field with its text and placeholder on a fresh canvas and records each value the three
// events deliver. Tests focus it with a click, then feed input through Type and Press, which run
// the frames themselves.
class InputFieldTest : public test::UiTest {
protected:
    void SetUp() override {
        Canvas& canvas = MakeCanvas();
        background = &Make<Image>("Field", canvas, test::At(100, 100, 300, 60));
        // Shares the object with the background image, so a press on that image reaches the field.
        field = &background->gameObject().AddComponent<InputField>();
        GameObject& label = engine->CreateObject("Text", &field->transform());
        label.AddComponent<RectTransform>();
        text = &label.AddComponent<Text>();
        // Keeps the label from taking the press meant for the field behind it.
        text->raycastTarget = false;
        GameObject& hint = engine->CreateObject("Placeholder", &field->transform());
        hint.AddComponent<RectTransform>();
        placeholder = &hint.AddComponent<Text>();
        placeholder->raycastTarget = false;
        field->textComponent = text;
        field->placeholder = placeholder;
        field->caretBlinkRate = 0.0f;  // a steady caret
        field->onValueChanged.AddListener([this](const std::string& t) { changes.push_back(t); });
        field->onSubmit.AddListener([this](const std::string& t) { submitted.push_back(t); });
        field->onEndEdit.AddListener([this](const std::string& t) { ended.push_back(t); });
        // A second element to press, clear of the field, for taking the focus away.
        Make<Image>("Elsewhere", canvas, test::At(600, 400, 100, 100));
        Step();
    }
    void Type(const std::string& utf8) {
        engine->input.PushText(utf8);
        Step();
    }
    // Down and up go in separate frames, so the key is seen held for one frame before it is
    // released.
    void Press(Key key) {
        engine->input.PushKeyDown(key);
        Step();
        engine->input.PushKeyUp(key);
        Step();
    }

    Image* background = nullptr;
    InputField* field = nullptr;
    Text* text = nullptr;
    Text* placeholder = nullptr;
    std::vector<std::string> changes, submitted, ended;
};

TEST_F(InputFieldTest, TypesOnlyWhileFocusedAndShowsACaret) {
    Type("ignored");
    EXPECT_EQ(field->text(), "");
    EXPECT_TRUE(placeholder->gameObject().activeSelf());
    EXPECT_FALSE(engine->input.textInputWanted);

    // The point lies inside the field, which spans 100 to 400 across and 100 to 160 up.
    Click(150, 130);
    EXPECT_TRUE(field->isFocused());
    EXPECT_TRUE(engine->input.textInputWanted) << "the front end is asked for text input";
    EXPECT_FALSE(placeholder->gameObject().activeSelf());
    Type("Zo");
    Type("ë!");
    EXPECT_EQ(field->text(), "Zoë!");
    // The caret is added to the displayed text alone, and text() stays without it.
    EXPECT_EQ(text->text, "Zoë!|");
    Press(Key::Backspace);
    Press(Key::Backspace);
    EXPECT_EQ(field->text(), "Zo") << "Backspace removes a whole character";
    // One change is reported per frame of typing, not per character, and one per Backspace.
    EXPECT_EQ(changes, (std::vector<std::string>{"Zo", "Zoë!", "Zoë", "Zo"}));
}

TEST_F(InputFieldTest, ReturnSubmitsAndAPressElsewhereLetsGo) {
    Click(150, 130);
    Type("Gloop");
    Press(Key::Return);
    EXPECT_EQ(submitted, (std::vector<std::string>{"Gloop"}));
    // Return raises both events, while the press elsewhere further down raises the end of editing
    // alone.
    EXPECT_EQ(ended, (std::vector<std::string>{"Gloop"}));
    EXPECT_FALSE(field->isFocused());
    EXPECT_FALSE(engine->input.textInputWanted);
    EXPECT_EQ(text->text, "Gloop") << "no caret once it lets go";

    Click(150, 130);
    Click(650, 450);
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ended.size(), 2u);
    EXPECT_EQ(submitted.size(), 1u) << "letting go is no submit";
    Type("more");
    EXPECT_EQ(field->text(), "Gloop");
}

TEST_F(InputFieldTest, TheLimitCountsCharactersAndNeverSplitsOne) {
    field->characterLimit = 5;
    Click(150, 130);
    Type("abcd");
    // Four characters leave room for one more, so the first is kept and the second dropped. A
    // limit counted in bytes would have had room for just one byte of it.
    Type("🍮🍮");
    EXPECT_EQ(field->text(), "abcd🍮");
    Type("x");
    EXPECT_EQ(field->text(), "abcd🍮") << "full";
    // SetText obeys the same limit: seven characters are cut to five, although those five take 15
    // bytes.
    field->SetText("€€€€€€€");
    EXPECT_EQ(field->text(), "€€€€€");
}

TEST_F(InputFieldTest, DisablingItOrAFieldThatIsNotInteractableTakesNoText) {
    Click(150, 130);
    field->gameObject().SetActive(false);
    // Checked without running a frame, so deactivation itself must drop the focus and the request
    // for text input.
    EXPECT_FALSE(field->isFocused());
    EXPECT_FALSE(engine->input.textInputWanted);
    // Active again, so that interactable is the one thing left to refuse the click.
    field->gameObject().SetActive(true);
    field->interactable = false;
    Step();
    Click(150, 130);
    EXPECT_FALSE(field->isFocused());
}

}  // namespace
}  // namespace squish
