/*
 * Translates one SDL event into zero, one or two engine events, keeping no state between calls.
 * MapSdlEvent picks a branch by event type, converts positions through the viewport into drawable
 * pixels with y pointing up, and returns the results by value in a fixed array. Events without a
 * mapping come back with a count of zero.
 */
#include "frontend/desktop/sdl_input.h"

#include <utility>

namespace squish {

namespace {

// With a 1280x720 window and a 2560x1440 drawable both scales are 2, so a click at (100, 50)
// becomes (200, 1440 - 100) = (200, 1340). A window size of zero falls back to scale 1 instead of
// dividing by zero.
Vector2 FromWindow(int x, int y, const SdlViewport& v) {
    const float sx = v.windowWidth > 0 ? static_cast<float>(v.drawableWidth) / static_cast<float>(v.windowWidth) : 1.0f;
    const float sy =
        v.windowHeight > 0 ? static_cast<float>(v.drawableHeight) / static_cast<float>(v.windowHeight) : 1.0f;
    return {static_cast<float>(x) * sx, static_cast<float>(v.drawableHeight) - static_cast<float>(y) * sy};
}

Vector2 FromFinger(float x, float y, const SdlViewport& v) {
    return {x * static_cast<float>(v.drawableWidth), (1.0f - y) * static_cast<float>(v.drawableHeight)};
}

int ButtonIndex(Uint8 button) {
    switch (button) {
        case SDL_BUTTON_LEFT: return 0;
        case SDL_BUTTON_RIGHT: return 1;
        case SDL_BUTTON_MIDDLE: return 2;
        default: return -1;
    }
}

bool KeyOf(SDL_Keycode code, Key& key) {
    switch (code) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK: key = Key::Escape; return true;
        case SDLK_SPACE: key = Key::Space; return true;
        case SDLK_BACKSPACE: key = Key::Backspace; return true;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: key = Key::Return; return true;
        default: return false;
    }
}

}  // namespace

int TouchIdOf(SDL_FingerID finger) {
    // Linux and Android number fingers from 0; other systems hand out large or negative ids,
    // which are hashed into the upper half of the int range, away from the small ones.
    if (finger >= 0 && finger <= 0x3fffffff) return static_cast<int>(finger);
    // The shift keeps the top 30 bits of the product and bit 30 is then set, so the result lies in
    // 0x40000000..0x7fffffff, just above the ids passed through unchanged. Two large ids can still
    // hash to the same value.
    const Uint64 h = static_cast<Uint64>(finger) * 0x9E3779B97F4A7C15ull;
    return static_cast<int>((h >> 34) | 0x40000000u);
}

MappedEvents MapSdlEvent(const SDL_Event& e, const SdlViewport& v) {
    MappedEvents out;
    // Does not check the array's bounds: no branch below may push more than two events.
    auto push = [&](InputEvent ev) { out.events[static_cast<size_t>(out.count++)] = std::move(ev); };
    switch (e.type) {
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            push(InputEvent::MouseMove(FromWindow(e.motion.x, e.motion.y, v)));
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) break;
            const int button = ButtonIndex(e.button.button);
            if (button < 0) break;
            // The move goes first, so the button acts at the click's own position even when no
            // motion event came before it.
            push(InputEvent::MouseMove(FromWindow(e.button.x, e.button.y, v)));
            push(InputEvent::MouseButton(button, e.type == SDL_MOUSEBUTTONDOWN));
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
            const int id = TouchIdOf(e.tfinger.fingerId);
            const Vector2 p = FromFinger(e.tfinger.x, e.tfinger.y, v);
            if (e.type == SDL_FINGERDOWN) push(InputEvent::TouchDown(id, p));
            if (e.type == SDL_FINGERMOTION) push(InputEvent::TouchMove(id, p));
            if (e.type == SDL_FINGERUP) push(InputEvent::TouchUp(id, p));
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            Key key = Key::Escape;
            if (!KeyOf(e.key.keysym.sym, key)) break;
            if (e.type == SDL_KEYDOWN) {
                if (e.key.repeat == 0) push(InputEvent::KeyDown(key));
            } else {
                push(InputEvent::KeyUp(key));
            }
            break;
        }
        case SDL_TEXTINPUT:
            if (e.text.text[0] != '\0') push(InputEvent::Typed(e.text.text));
            break;
        default: break;
    }
    return out;
}

void SetTouchHints() {
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");  // a touch is not also a mouse click
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");  // a click is not also a touch
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
}

}  // namespace squish
