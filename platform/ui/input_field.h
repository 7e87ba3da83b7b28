// The text field: a control that takes the keyboard when pressed and edits one line of UTF-8.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/core/engine.h"
#include "platform/ui/event.h"
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"

namespace squish {

// Code points in well-formed UTF-8 (every byte that does not continue a sequence starts one).
[[nodiscard]] std::size_t Utf8Length(std::string_view utf8);
// The longest start of `utf8` that holds at most `maxCodePoints` code points: never cuts a
// character in two.
[[nodiscard]] std::string_view Utf8Prefix(std::string_view utf8, std::size_t maxCodePoints);
// `utf8` without its last code point (empty stays empty).
[[nodiscard]] std::string_view Utf8DropLast(std::string_view utf8);

// One line of text the player types. A press focuses it: from then on it takes the frame's typed
// text (Input::inputString), Backspace removes the last character and Return submits; a press
// anywhere else, or disabling it, ends the editing. While focused the engine's input asks the
// front end for text input (Input::textInputWanted).
class InputField : public Selectable {
public:
    Ref<Text> textComponent;      // shows the text, with a blinking caret while focused
    Ref<Graphic> placeholder;     // shown while the text is empty and the field is not focused
    int characterLimit = 0;       // the most code points the text holds; 0: no limit
    float caretBlinkRate = 1.7f;  // caret on/off switches per second

    Event<const std::string&> onValueChanged;  // the text changed (typing, Backspace, SetText)
    Event<const std::string&> onSubmit;        // Return was pressed; the field lets go afterwards
    Event<const std::string&> onEndEdit;       // the field let go of the keyboard (Return included)

    [[nodiscard]] const std::string& text() const { return text_; }
    // Sets the text, cut to characterLimit at a character boundary; fires onValueChanged when it
    // changed.
    void SetText(std::string_view text);
    void SetTextWithoutNotify(std::string_view text);

    [[nodiscard]] bool isFocused() const { return focused_; }
    void ActivateInputField();
    void DeactivateInputField();

    void OnPointerDown(const PointerEventData& e) override;
    void Update() override;
    void OnDisable() override;
    void Start() override { UpdateDisplay(); }

private:
    [[nodiscard]] bool PressIsOnThisField() const;
    void Assign(std::string_view text, bool notify);
    void UpdateDisplay();

    std::string text_;
    std::string shown_;  // what textComponent was last given (text and caret)
    bool focused_ = false;
    float caretClock_ = 0.0f;  // s since the caret last came on
};

}  // namespace squish
