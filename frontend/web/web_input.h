// The page's input events (emscripten's html5 structs) to engine input events: a pure mapping.
//
// - Positions: the events' CSS pixels relative to the canvas, times the device pixel ratio, y
//   flipped (the engine's origin is at the lower left).
// - Touches: every finger that changed in the event, its identifier as the touch id (folded into
//   a non-negative int). The browser's mouse events made up from touches never arrive: the touch
//   handlers cancel them.
// - Mouse: buttons in the engine's order (0 left, 1 right, 2 middle; the DOM has 1 for middle).
// - Keys: Escape is Key::Escape, the space bar Key::Space; repeats are dropped. The browser's
//   back navigation is Key::Escape too (a down and an up; see web_app.cpp).
// - Typed text, only while the game wants it (a text field has the keyboard, as the desktop's text
//   input): a key that types one character (its `key` is that character) is one Text event,
//   Backspace is Key::Backspace and Enter Key::Return. Held keys do not repeat. Ctrl and Meta
//   shortcuts type nothing (Ctrl with Alt is AltGr, and types).
#pragma once

#include <emscripten/html5.h>

#include <array>

#include "frontend/input_event.h"

namespace squish {

struct WebViewport {
    double pixelRatio = 1.0;   // canvas pixels per CSS pixel
    int drawableHeight = 720;  // canvas height in pixels
};

// The events of one touch event: one per changed finger.
struct WebMappedEvents {
    std::array<InputEvent, 32> events{};  // EmscriptenTouchEvent holds at most 32 touches
    int count = 0;
    [[nodiscard]] const InputEvent* begin() const { return events.data(); }
    [[nodiscard]] const InputEvent* end() const { return events.data() + count; }
    void Add(const InputEvent& e) {
        if (count < static_cast<int>(events.size())) events[static_cast<size_t>(count++)] = e;
    }
};

// `eventType` is one of EMSCRIPTEN_EVENT_TOUCHSTART, _TOUCHMOVE, _TOUCHEND, _TOUCHCANCEL.
[[nodiscard]] WebMappedEvents MapTouchEvent(int eventType, const EmscriptenTouchEvent& event,
                                            const WebViewport& viewport);
// `eventType` is one of EMSCRIPTEN_EVENT_MOUSEDOWN, _MOUSEUP, _MOUSEMOVE.
[[nodiscard]] WebMappedEvents MapMouseEvent(int eventType, const EmscriptenMouseEvent& event,
                                            const WebViewport& viewport);
// `eventType` is EMSCRIPTEN_EVENT_KEYDOWN or _KEYUP; `textWanted` is the engine's textInputWanted.
[[nodiscard]] WebMappedEvents MapKeyEvent(int eventType, const EmscriptenKeyboardEvent& event, bool textWanted);

// The touch id of a browser touch identifier: small ids as they are, others folded (never negative).
[[nodiscard]] int WebTouchIdOf(long identifier);

}  // namespace squish
