// SDL events to engine input events: a pure mapping, so tests feed it synthetic SDL_Events.
//
// - Mouse motion and buttons: window coordinates scaled to drawable pixels, y flipped (origin at
//   the lower left). Mouse events that SDL synthesises from touches are dropped (the touch itself
//   arrives as a finger), as are touches SDL synthesises from the mouse.
// - Fingers: SDL's normalised 0..1 window coordinates times the drawable size, y flipped; the
//   finger id becomes the touch id.
// - Keys: Escape and the Android back key (SDLK_AC_BACK) are Key::Escape; Space is Key::Space.
//   Backspace and Return (and the keypad's Enter) serve text entry. Key repeats are dropped.
// - Typed text (SDL_TEXTINPUT, which SDL sends only while text input is started): one Text
//   event with the UTF-8 SDL composed.
#pragma once

#include <SDL.h>

#include <array>

#include "frontend/input_event.h"

namespace squish {

struct SdlViewport {
    int windowWidth = 1280;  // SDL window size in screen coordinates (points)
    int windowHeight = 720;
    int drawableWidth = 1280;  // GL drawable size in pixels (larger on high-DPI screens)
    int drawableHeight = 720;
};

// At most two engine events come of one SDL event (a click: where, then the button).
struct MappedEvents {
    std::array<InputEvent, 2> events{};
    int count = 0;
    [[nodiscard]] const InputEvent* begin() const { return events.data(); }
    [[nodiscard]] const InputEvent* end() const { return events.data() + count; }
};

[[nodiscard]] MappedEvents MapSdlEvent(const SDL_Event& event, const SdlViewport& viewport);

// The touch id of an SDL finger: small ids as they are, others folded into the engine's int
// (never negative).
[[nodiscard]] int TouchIdOf(SDL_FingerID finger);

// Hints that keep SDL from turning touches into mouse events and back (call before SDL_Init).
void SetTouchHints();

}  // namespace squish
