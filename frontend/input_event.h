// One raw input event as a front end sees it, in the engine's screen convention (pixels, origin at
// the lower left, y up). Front ends turn their platform events into these; recordings store them;
// ApplyInputEvent hands one to the engine's input. Plain data: no SDL, no browser types.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "platform/engine.h"
#include "platform/input.h"

namespace squish {

struct InputEvent {
    enum class Type : std::uint8_t {
        TouchDown,    // id, position
        TouchMove,    // id, position
        TouchUp,      // id, position
        TouchCancel,  // id
        MouseMove,    // position
        MouseButton,  // id = button (0 left, 1 right, 2 middle), down
        KeyDown,      // key
        KeyUp,        // key
        Text,         // text: typed characters, UTF-8
    };

    Type type = Type::MouseMove;
    int id = 0;         // finger id for touches, button index for MouseButton
    Vector2 position;   // px
    bool down = false;  // MouseButton only
    Key key = Key::Escape;
    std::string text;  // Text only

    bool operator==(const InputEvent&) const = default;

    static InputEvent TouchDown(int id, Vector2 p) { return {Type::TouchDown, id, p, false, Key::Escape, {}}; }
    static InputEvent TouchMove(int id, Vector2 p) { return {Type::TouchMove, id, p, false, Key::Escape, {}}; }
    static InputEvent TouchUp(int id, Vector2 p) { return {Type::TouchUp, id, p, false, Key::Escape, {}}; }
    static InputEvent TouchCancel(int id) { return {Type::TouchCancel, id, {}, false, Key::Escape, {}}; }
    static InputEvent MouseMove(Vector2 p) { return {Type::MouseMove, 0, p, false, Key::Escape, {}}; }
    static InputEvent MouseButton(int button, bool down) {
        return {Type::MouseButton, button, {}, down, Key::Escape, {}};
    }
    static InputEvent KeyDown(Key k) { return {Type::KeyDown, 0, {}, false, k, {}}; }
    static InputEvent KeyUp(Key k) { return {Type::KeyUp, 0, {}, false, k, {}}; }
    static InputEvent Typed(std::string utf8) { return {Type::Text, 0, {}, false, Key::Escape, std::move(utf8)}; }
};

// Pushes the event into `input`; it takes effect at the start of the next frame.
void ApplyInputEvent(const InputEvent& event, Input& input);

// Names used by recordings ("touch-down", "mouse-button", "text", ...), and back; false for unknown names.
[[nodiscard]] std::string_view InputEventTypeName(InputEvent::Type type);
bool ParseInputEventType(std::string_view name, InputEvent::Type& type);
[[nodiscard]] std::string_view KeyName(Key key);
bool ParseKey(std::string_view name, Key& key);

}  // namespace squish
