/*
 * Edits a line of UTF-8 while the field has focus. Typing, Backspace and SetText all pass through
 * Assign, which applies the limit, refreshes the display and notifies. Focus starts with
 * ActivateInputField and ends in DeactivateInputField, whether by Return, a press elsewhere or
 * disabling; the pair also switches the engine's request for text input.
 */
#include "platform/ui/input_field.h"

#include <cmath>

#include "platform/core/input.h"
#include "platform/ui/event_system.h"

namespace squish {

namespace {

// Continuation bytes have the form 10xxxxxx, so the top two bits tell them from bytes that start a
// character.
bool Continues(char c) { return (static_cast<unsigned char>(c) & 0xC0u) == 0x80u; }

}  // namespace

std::size_t Utf8Length(std::string_view utf8) {
    std::size_t n = 0;
    for (const char c : utf8) n += Continues(c) ? 0 : 1;
    return n;
}

std::string_view Utf8Prefix(std::string_view utf8, std::size_t maxCodePoints) {
    std::size_t starts = 0;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        if (Continues(utf8[i])) continue;
        // Cuts where the next character starts, so the last one kept has all its bytes.
        if (starts == maxCodePoints) return utf8.substr(0, i);
        ++starts;
    }
    return utf8;
}

std::string_view Utf8DropLast(std::string_view utf8) {
    std::size_t end = utf8.size();
    while (end > 0 && Continues(utf8[end - 1])) --end;
    // Drops the lead byte after its continuation bytes: with a one-byte letter before a two-byte
    // one, end goes from 3 to 2 and one byte is kept.
    return utf8.substr(0, end > 0 ? end - 1 : 0);
}

void InputField::SetText(std::string_view text) { Assign(text, true); }
void InputField::SetTextWithoutNotify(std::string_view text) { Assign(text, false); }

void InputField::Assign(std::string_view text, bool notify) {
    if (characterLimit > 0) text = Utf8Prefix(text, static_cast<std::size_t>(characterLimit));
    // Update calls this every focused frame; without this test listeners would hear of a change
    // each time.
    if (text == text_) return;
    text_.assign(text);
    UpdateDisplay();
    if (notify) onValueChanged.Invoke(text_);
}

void InputField::ActivateInputField() {
    if (focused_ || !IsInteractable()) return;
    focused_ = true;
    caretClock_ = 0.0f;
    engine().input.textInputWanted = true;
    UpdateDisplay();
}

void InputField::DeactivateInputField() {
    // Makes a repeated call do nothing, so onEndEdit fires once per focus, even if a listener
    // calls back in here.
    if (!focused_) return;
    focused_ = false;
    engine().input.textInputWanted = false;
    UpdateDisplay();
    onEndEdit.Invoke(text_);
}

void InputField::OnPointerDown(const PointerEventData& e) {
    Selectable::OnPointerDown(e);
    ActivateInputField();
}

void InputField::OnDisable() {
    Selectable::OnDisable();
    DeactivateInputField();
}

bool InputField::PressIsOnThisField() const {
    const Vector3 pointer = engine().input.mousePosition();
    const UiEventSystem* events = engine().FindSystem<UiEventSystem>();
    const Graphic* hit = events ? events->Raycast({pointer.x, pointer.y}) : nullptr;
    // The graphic hit may be a child, such as the shown text, so the search climbs until it meets
    // this object.
    for (const Transform* t = hit ? &hit->transform() : nullptr; t; t = t->parent())
        if (&t->gameObject() == &gameObject()) return true;
    return false;
}

void InputField::Update() {
    if (!focused_) return;
    const Input& input = engine().input;
    if (input.GetMouseButtonDown(0) && !PressIsOnThisField()) {
        DeactivateInputField();
        return;
    }
    // Backspace and typed text are applied to a copy, so one frame's edits give at most one
    // onValueChanged.
    std::string edited = text_;
    if (input.GetKeyDown(Key::Backspace)) edited.assign(Utf8DropLast(edited));
    edited += input.inputString();
    Assign(edited, true);
    // Comes after Assign, so onSubmit carries characters typed in the same frame as Return.
    if (input.GetKeyDown(Key::Return)) {
        onSubmit.Invoke(text_);
        DeactivateInputField();
        return;
    }
    // At the default rate of 1.7 the caret goes off after about 0.59 s and comes back at about
    // 1.18 s; a rate of 0 keeps it on.
    caretClock_ += engine().time.unscaledDeltaTime;
    UpdateDisplay();
}

void InputField::UpdateDisplay() {
    const bool empty = text_.empty();
    if (Graphic* p = placeholder.get()) p->gameObject().SetActive(empty && !focused_);
    Text* shownText = textComponent.get();
    if (!shownText) return;
    // The caret is a thin bar after the last character, on for the first half of each period.
    const bool caretOn =
        focused_ && caretBlinkRate > 0.0f ? std::fmod(caretClock_ * caretBlinkRate, 2.0f) < 1.0f : focused_;
    shown_ = text_;
    if (caretOn) shown_ += "|";
    if (shownText->text != shown_) shownText->text = shown_;
}

}  // namespace squish
