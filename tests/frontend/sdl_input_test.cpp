// SDL events -> engine input: positions flipped to the lower-left origin and scaled to drawable
// pixels, touch phases and ids, several fingers at once, and the events SDL synthesises that
// must not be counted twice.
#include <gtest/gtest.h>

#include <SDL.h>

#include "frontend/desktop/sdl_input.h"
#include "platform/input.h"

namespace squish {
namespace {

// A high-DPI window: 640 x 360 points drawn into 1280 x 720 pixels.
constexpr SdlViewport kRetina{640, 360, 1280, 720};

// Coordinates follow SDL's finger convention: fractions of the window from 0 to 1, measured from
// the top left. The touchId of 1 stands for a real touch device; a test that needs a mouse-made
// touch overwrites it with SDL_MOUSE_TOUCHID.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// Here x and y are window points, not fractions as in Finger. The default which of 0 is an
// ordinary mouse; passing SDL_TOUCH_MOUSEID turns the event into one SDL made from a touch.
SDL_Event MouseButton(Uint32 type, Uint8 button, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    e.button.which = which;
    return e;
}

// A non-zero repeat marks a press SDL sends again while the key is held.
SDL_Event Key(Uint32 type, SDL_Keycode code, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = code;
    e.key.repeat = repeat;
    return e;
}

// Maps and applies, as the desktop loop does.
void Feed(Input& input, const SDL_Event& e, const SdlViewport& v = kRetina) {
    // One SDL event can map to none, one or several engine events, applied in the order they were
    // mapped. Callers run BeginFrame afterwards, before they look at the input's state.
    for (const InputEvent& ev : MapSdlEvent(e, v)) ApplyInputEvent(ev, input);
}

TEST(SdlInput, FingerBecomesTouchWithFlippedPixelPosition) {
    const MappedEvents m = MapSdlEvent(Finger(SDL_FINGERDOWN, 7, 0.25f, 0.1f), kRetina);
    ASSERT_EQ(m.count, 1);
    EXPECT_EQ(m.events[0].type, InputEvent::Type::TouchDown);
    EXPECT_EQ(m.events[0].id, 7);
    // Normalised window coordinates times the drawable size; y from the bottom.
    EXPECT_FLOAT_EQ(m.events[0].position.x, 320.0f);
    // 0.1 of 720 is 72 pixels below the top, so 720 - 72 = 648 above the bottom.
    EXPECT_FLOAT_EQ(m.events[0].position.y, 648.0f);
}

TEST(SdlInput, TouchGoesThroughItsPhases) {
    Input input;
    Feed(input, Finger(SDL_FINGERDOWN, 3, 0.5f, 0.5f));
    input.BeginFrame();
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(input.GetTouch(0).fingerId, 3);
    EXPECT_TRUE(input.GetMouseButtonDown(0)) << "the first touch is also mouse button 0";

    Feed(input, Finger(SDL_FINGERMOTION, 3, 0.6f, 0.5f));
    input.BeginFrame();
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Moved);
    // The finger went from 0.5 to 0.6 of the width: 0.1 * 1280 = 128 drawable pixels, not the 64
    // points of the window.
    EXPECT_FLOAT_EQ(input.GetTouch(0).deltaPosition.x, 128.0f);

    // No event is fed before this frame, so the finger that is still down turns from Moved to
    // Stationary.
    input.BeginFrame();
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Stationary);

    Feed(input, Finger(SDL_FINGERUP, 3, 0.6f, 0.5f));
    input.BeginFrame();
    // A lifted touch stays in the list for one frame, so that its Ended phase can be seen; the
    // next BeginFrame drops it.
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
    input.BeginFrame();
    EXPECT_EQ(input.touchCount(), 0);
}

TEST(SdlInput, TwoFingersAtOnceKeepTheirIdsAndPositions) {
    Input input;
    Feed(input, Finger(SDL_FINGERDOWN, 1, 0.2f, 0.2f));
    Feed(input, Finger(SDL_FINGERDOWN, 2, 0.8f, 0.9f));
    input.BeginFrame();
    ASSERT_EQ(input.touchCount(), 2);
    // The two touches are looked up by finger id, so the test does not depend on their order in
    // the list. The id checks below catch a finger that is missing.
    const Touch& a = input.GetTouch(0).fingerId == 1 ? input.GetTouch(0) : input.GetTouch(1);
    const Touch& b = input.GetTouch(0).fingerId == 2 ? input.GetTouch(0) : input.GetTouch(1);
    EXPECT_EQ(a.fingerId, 1);
    EXPECT_EQ(b.fingerId, 2);
    EXPECT_FLOAT_EQ(a.position.x, 256.0f);
    EXPECT_FLOAT_EQ(a.position.y, 576.0f);
    EXPECT_FLOAT_EQ(b.position.x, 1024.0f);
    EXPECT_FLOAT_EQ(b.position.y, 72.0f);

    // One lifts, the other moves: each keeps its own phase.
    Feed(input, Finger(SDL_FINGERUP, 1, 0.2f, 0.2f));
    // The x must differ from the earlier 0.8, since this finger is expected to be Moved in the
    // same frame in which the other is Ended.
    Feed(input, Finger(SDL_FINGERMOTION, 2, 0.7f, 0.9f));
    input.BeginFrame();
    ASSERT_EQ(input.touchCount(), 2);
    for (const Touch& t : input.touches())
        EXPECT_EQ(t.phase, t.fingerId == 1 ? TouchPhase::Ended : TouchPhase::Moved) << "finger " << t.fingerId;
}

TEST(SdlInput, MouseIsScaledToDrawablePixelsAndFlipped) {
    Input input;
    // No motion is sent first: the click itself carries the position. 100 x 60 points become 200 x
    // 120 pixels, and y flips to 600.
    Feed(input, MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 60));
    input.BeginFrame();
    EXPECT_TRUE(input.GetMouseButtonDown(0));
    EXPECT_FLOAT_EQ(input.mousePosition().x, 200.0f);
    EXPECT_FLOAT_EQ(input.mousePosition().y, 720.0f - 120.0f);

    // Zero initialisation leaves which at 0, an ordinary mouse, so the motion is not dropped as a
    // touch's echo.
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = 110;
    motion.motion.y = 60;
    Feed(input, motion);
    input.BeginFrame();
    EXPECT_TRUE(input.GetMouseButton(0));
    // Ten points to the right are 20 drawable pixels: the axis is in the same scaled units as the
    // position.
    EXPECT_FLOAT_EQ(input.GetAxis("Mouse X"), 20.0f);

    Feed(input, MouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 110, 60));
    input.BeginFrame();
    EXPECT_TRUE(input.GetMouseButtonUp(0));
}

TEST(SdlInput, ButtonsMapToEngineIndexes) {
    struct Case {
        Uint8 sdl;
        int engine;
    };
    // SDL numbers the middle button before the right one, while the engine has right as 1 and
    // middle as 2, so subtracting one from SDL's number would swap them.
    for (Case c : {Case{SDL_BUTTON_LEFT, 0}, Case{SDL_BUTTON_RIGHT, 1}, Case{SDL_BUTTON_MIDDLE, 2}}) {
        const MappedEvents m = MapSdlEvent(MouseButton(SDL_MOUSEBUTTONDOWN, c.sdl, 0, 0), kRetina);
        // A click maps to a move and then the button, so the pointer is already in place when the
        // press is applied.
        ASSERT_EQ(m.count, 2) << "button " << int(c.sdl);
        EXPECT_EQ(m.events[0].type, InputEvent::Type::MouseMove);
        EXPECT_EQ(m.events[1].type, InputEvent::Type::MouseButton);
        EXPECT_EQ(m.events[1].id, c.engine);
        EXPECT_TRUE(m.events[1].down);
    }
    // A side button has no engine index, and its click yields nothing at all, not even the move.
    EXPECT_EQ(MapSdlEvent(MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_X1, 0, 0), kRetina).count, 0);
}

TEST(SdlInput, SynthesisedEventsAreNotCountedTwice) {
    // A touch SDL also reports as the mouse, and a click SDL also reports as a touch.
    EXPECT_EQ(MapSdlEvent(MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 5, 5, SDL_TOUCH_MOUSEID), kRetina).count,
              0);
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.which = SDL_TOUCH_MOUSEID;
    EXPECT_EQ(MapSdlEvent(motion, kRetina).count, 0);
    // Apart from its touchId this is a valid finger press, so the empty result can only come from
    // that id.
    SDL_Event fromMouse = Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f);
    fromMouse.tfinger.touchId = SDL_MOUSE_TOUCHID;
    EXPECT_EQ(MapSdlEvent(fromMouse, kRetina).count, 0);
}

TEST(SdlInput, KeysMapToEscapeAndSpace) {
    struct Case {
        SDL_Keycode code;
        bool mapped;
        // The squish:: is needed because the helper function Key above hides the engine's type of
        // the same name.
        squish::Key key;
    };
    const Case cases[] = {
        {SDLK_ESCAPE, true, squish::Key::Escape}, {SDLK_AC_BACK, true, squish::Key::Escape},  // Android's back button
        {SDLK_SPACE, true, squish::Key::Space},   {SDLK_BACKSPACE, true, squish::Key::Backspace},
        {SDLK_RETURN, true, squish::Key::Return}, {SDLK_KP_ENTER, true, squish::Key::Return},
        {SDLK_a, false, squish::Key::Escape},
    };
    for (const Case& c : cases) {
        const MappedEvents up = MapSdlEvent(Key(SDL_KEYUP, c.code), kRetina);
        ASSERT_EQ(up.count, c.mapped ? 1 : 0) << SDL_GetKeyName(c.code);
        // For an unmapped code the key in the table is only a filler, and there is no event to
        // read.
        if (!c.mapped) continue;
        EXPECT_EQ(up.events[0].type, InputEvent::Type::KeyUp);
        EXPECT_EQ(up.events[0].key, c.key);
    }
    // Held keys repeat in SDL; the engine sees one press.
    EXPECT_EQ(MapSdlEvent(Key(SDL_KEYDOWN, SDLK_SPACE, 1), kRetina).count, 0);
    Input input;
    Feed(input, Key(SDL_KEYUP, SDLK_AC_BACK));
    input.BeginFrame();
    EXPECT_TRUE(input.GetKeyUp(squish::Key::Escape));
}

TEST(SdlInput, TypedTextBecomesOneTextEvent) {
    SDL_Event typed{};
    typed.type = SDL_TEXTINPUT;
    // The text holds a two-byte and a four-byte UTF-8 character, so a mapping that went byte by
    // byte or cut it short would show.
    SDL_strlcpy(typed.text.text, "Zoë🍮", sizeof typed.text.text);
    const MappedEvents mapped = MapSdlEvent(typed, kRetina);
    ASSERT_EQ(mapped.count, 1);
    EXPECT_EQ(mapped.events[0], InputEvent::Typed("Zoë🍮"));
    Input input;
    Feed(input, typed);
    input.BeginFrame();
    EXPECT_EQ(input.inputString(), "Zoë🍮");
    // Text that starts with the terminator is empty and must give no event.
    typed.text.text[0] = '\0';
    EXPECT_EQ(MapSdlEvent(typed, kRetina).count, 0);
}

TEST(SdlInput, LargeFingerIdsFoldToDistinctNonNegativeIds) {
    // Plain truncation to 32 bits would fail here: 0x100000000 would become 0 and collide with the
    // first id, while -5 and 0x7fffffffffff would come out negative.
    const SDL_FingerID ids[] = {0, 1, 0x100000000LL, -5, 0x7fffffffffffLL};
    std::vector<int> seen;
    for (SDL_FingerID id : ids) {
        const int t = TouchIdOf(id);
        EXPECT_GE(t, 0) << id;
        // Each id is compared with those before it, which covers every pair in the list.
        for (int s : seen) EXPECT_NE(s, t) << id;
        seen.push_back(t);
    }
}

}  // namespace
}  // namespace squish
