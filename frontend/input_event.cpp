/*
 * Hands raw input events to the engine and translates event types and keys to and from the words
 * used in recordings. Both directions read the same two tables, so a name that is written can be
 * read back. The lookups are linear, which is enough for tables this short.
 */
#include "frontend/input_event.h"

#include <array>
#include <utility>

namespace squish {

namespace {

// These words are stored in recordings: renaming one makes files that contain the old word fail to
// parse. A new type needs a row here and a case in ApplyInputEvent.
constexpr std::array<std::pair<InputEvent::Type, std::string_view>, 9> kTypeNames{{
    {InputEvent::Type::TouchDown, "touch-down"},
    {InputEvent::Type::TouchMove, "touch-move"},
    {InputEvent::Type::TouchUp, "touch-up"},
    {InputEvent::Type::TouchCancel, "touch-cancel"},
    {InputEvent::Type::MouseMove, "mouse-move"},
    {InputEvent::Type::MouseButton, "mouse-button"},
    {InputEvent::Type::KeyDown, "key-down"},
    {InputEvent::Type::KeyUp, "key-up"},
    {InputEvent::Type::Text, "text"},
}};

constexpr std::array<std::pair<Key, std::string_view>, 4> kKeyNames{{
    {Key::Escape, "escape"},
    {Key::Space, "space"},
    {Key::Backspace, "backspace"},
    {Key::Return, "return"},
}};

}  // namespace

// Passes on just the fields that belong to the event's type; the id of a MouseButton event is the
// button index.
void ApplyInputEvent(const InputEvent& e, Input& input) {
    switch (e.type) {
        case InputEvent::Type::TouchDown: input.PushTouchDown(e.id, e.position); break;
        case InputEvent::Type::TouchMove: input.PushTouchMove(e.id, e.position); break;
        case InputEvent::Type::TouchUp: input.PushTouchUp(e.id, e.position); break;
        case InputEvent::Type::TouchCancel: input.PushTouchCancel(e.id); break;
        case InputEvent::Type::MouseMove: input.SetMousePosition(e.position); break;
        case InputEvent::Type::MouseButton: input.SetMouseButton(e.id, e.down); break;
        case InputEvent::Type::KeyDown: input.PushKeyDown(e.key); break;
        case InputEvent::Type::KeyUp: input.PushKeyUp(e.key); break;
        case InputEvent::Type::Text: input.PushText(e.text); break;
    }
}

std::string_view InputEventTypeName(InputEvent::Type type) {
    for (const auto& [t, name] : kTypeNames)
        if (t == type) return name;
    // No row is called "?", so the parser refuses this word instead of taking it for some other
    // type.
    return "?";
}

bool ParseInputEventType(std::string_view name, InputEvent::Type& type) {
    for (const auto& [t, n] : kTypeNames)
        if (n == name) {
            // Written on a match alone; an unknown name leaves the caller's value as it was.
            type = t;
            return true;
        }
    return false;
}

std::string_view KeyName(Key key) {
    for (const auto& [k, name] : kKeyNames)
        if (k == key) return name;
    return "?";
}

bool ParseKey(std::string_view name, Key& key) {
    for (const auto& [k, n] : kKeyNames)
        if (n == name) {
            key = k;
            return true;
        }
    return false;
}

}  // namespace squish
