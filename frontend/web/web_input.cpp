/*
 * Each mapper turns one browser event into a small batch of engine events, returned by value, and
 * keeps no state between calls. Touch and mouse positions pass through ToEngine, so the viewport
 * handed in has to describe the canvas as it is when the event arrives. A batch may be empty, as
 * for a repeated key.
 */
#include "frontend/web/web_input.h"

#include <cstring>
#include <limits>

namespace squish {

namespace {

// With ratio 2 and a drawable height of 1440, CSS (100, 50) becomes (200, 1340).
Vector2 ToEngine(double cssX, double cssY, const WebViewport& viewport) {
    const double x = cssX * viewport.pixelRatio;
    const double y = static_cast<double>(viewport.drawableHeight) - cssY * viewport.pixelRatio;
    return {static_cast<float>(x), static_cast<float>(y)};
}

// A key's `key` text is its character when it types one ("a", "A", "\u00e9", " "); keys that type
// nothing have names ("Shift", "ArrowLeft", "Dead", "Unidentified"), so exactly one UTF-8 code point
// (a lead byte and its continuation bytes) is a printable character. Control characters never come.
bool IsOneCharacter(const char* key) {
    // Unsigned bytes, because a lead byte of 0x80 or more would be negative in a signed char and
    // fail the >= 0x20 test below.
    const auto* p = reinterpret_cast<const unsigned char*>(key);
    if (p[0] == 0) return false;
    size_t length = 1;
    while (p[length] != 0 && (p[length] & 0xC0) == 0x80) ++length;
    return p[length] == 0 && p[0] >= 0x20 && p[0] != 0x7F;
}

}  // namespace

// The same identifier gives the same id each time, so a finger's down, moves and up stay matched.
// With a 32-bit long, -1 reads as 4294967295 and folds to 1.
int WebTouchIdOf(long identifier) {
    constexpr long kMax = std::numeric_limits<int>::max();
    if (identifier >= 0 && identifier <= kMax) return static_cast<int>(identifier);
    const unsigned long u = static_cast<unsigned long>(identifier);
    return static_cast<int>(u % static_cast<unsigned long>(kMax));
}

WebMappedEvents MapTouchEvent(int eventType, const EmscriptenTouchEvent& event, const WebViewport& viewport) {
    WebMappedEvents out;
    // The bound of 32 equals the batch's capacity, so Add drops none of these touches.
    for (int i = 0; i < event.numTouches && i < 32; ++i) {
        const EmscriptenTouchPoint& t = event.touches[i];
        // The list also holds fingers that are down but did not change in this event.
        if (!t.isChanged) continue;
        const int id = WebTouchIdOf(t.identifier);
        const Vector2 p = ToEngine(static_cast<double>(t.targetX), static_cast<double>(t.targetY), viewport);
        switch (eventType) {
            case EMSCRIPTEN_EVENT_TOUCHSTART: out.Add(InputEvent::TouchDown(id, p)); break;
            case EMSCRIPTEN_EVENT_TOUCHMOVE: out.Add(InputEvent::TouchMove(id, p)); break;
            case EMSCRIPTEN_EVENT_TOUCHEND: out.Add(InputEvent::TouchUp(id, p)); break;
            case EMSCRIPTEN_EVENT_TOUCHCANCEL: out.Add(InputEvent::TouchCancel(id)); break;
            default: break;
        }
    }
    return out;
}

WebMappedEvents MapMouseEvent(int eventType, const EmscriptenMouseEvent& event, const WebViewport& viewport) {
    WebMappedEvents out;
    // The move goes first, so the pointer is already at the right place when the button event is
    // handled.
    out.Add(InputEvent::MouseMove(
        ToEngine(static_cast<double>(event.targetX), static_cast<double>(event.targetY), viewport)));
    if (eventType == EMSCRIPTEN_EVENT_MOUSEDOWN || eventType == EMSCRIPTEN_EVENT_MOUSEUP) {
        // DOM buttons: 0 left, 1 middle, 2 right.
        const int button = event.button == 1 ? 2 : event.button == 2 ? 1 : event.button == 0 ? 0 : -1;
        // Other buttons, such as the browser's back and forward buttons, map to -1 and leave just
        // the move.
        if (button >= 0) out.Add(InputEvent::MouseButton(button, eventType == EMSCRIPTEN_EVENT_MOUSEDOWN));
    }
    return out;
}

WebMappedEvents MapKeyEvent(int eventType, const EmscriptenKeyboardEvent& event, bool textWanted) {
    WebMappedEvents out;
    // Returning here drops repeats for both the key events and the typed text below.
    if (event.repeat) return out;
    Key key = Key::Count;
    if (std::strcmp(event.key, "Escape") == 0) {
        key = Key::Escape;
    } else if (std::strcmp(event.code, "Space") == 0) {
        // `code` names the physical key, so the space bar matches whatever its `key` text is.
        key = Key::Space;
    } else if (textWanted && std::strcmp(event.key, "Backspace") == 0) {
        key = Key::Backspace;
    } else if (textWanted && std::strcmp(event.key, "Enter") == 0) {
        key = Key::Return;
    }
    // Key::Count stands for no mapped key. This step and the text step are independent: a space
    // pressed in a text field gives both a KeyDown and a Typed event.
    if (key != Key::Count) {
        if (eventType == EMSCRIPTEN_EVENT_KEYDOWN) out.Add(InputEvent::KeyDown(key));
        if (eventType == EMSCRIPTEN_EVENT_KEYUP) out.Add(InputEvent::KeyUp(key));
    }
    // Ctrl with Alt is AltGr on some systems, which types characters such as "@".
    const bool shortcut = (event.ctrlKey && !event.altKey) || event.metaKey;
    if (textWanted && eventType == EMSCRIPTEN_EVENT_KEYDOWN && !shortcut && IsOneCharacter(event.key))
        out.Add(InputEvent::Typed(event.key));
    return out;
}

}  // namespace squish
