// Input as per-frame state. The front end (or a test) pushes raw events at any time; at the
// start of each frame the engine calls BeginFrame, which turns them into this frame's state.
// Screen coordinates are pixels with the origin at the lower left, y up.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/math.h"

namespace squish {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vector2 position;       // px
    Vector2 deltaPosition;  // px moved since the last frame
    TouchPhase phase = TouchPhase::Began;
};

// Backspace and Return serve text entry (see inputString()).
enum class Key { Escape, Space, Backspace, Return, Count };

class Input {
public:
    // ---- fed by the front end or by tests
    void PushTouchDown(int fingerId, Vector2 position);
    void PushTouchMove(int fingerId, Vector2 position);
    void PushTouchUp(int fingerId, Vector2 position);
    void PushTouchCancel(int fingerId);
    void SetMousePosition(Vector2 position);
    void SetMouseButton(int button, bool down);
    void PushKeyDown(Key key);
    void PushKeyUp(Key key);
    // Text the keyboard typed (UTF-8, as the system composed it); appended to this frame's
    // inputString. Bytes that are not well-formed UTF-8 and control characters are dropped.
    void PushText(std::string_view utf8);

    // Applies the pushed events: called by the engine at the start of each frame.
    void BeginFrame();

    // ---- read by the game
    [[nodiscard]] int touchCount() const { return static_cast<int>(touches_.size()); }
    [[nodiscard]] const Touch& GetTouch(int index) const { return touches_.at(static_cast<size_t>(index)); }
    [[nodiscard]] const std::vector<Touch>& touches() const { return touches_; }
    // Mouse button 0 is also held while any touch is down (the first touch counts as the mouse).
    [[nodiscard]] bool GetMouseButton(int button) const;
    [[nodiscard]] bool GetMouseButtonDown(int button) const;
    [[nodiscard]] bool GetMouseButtonUp(int button) const;
    // The mouse, or the first touch while one is down.
    [[nodiscard]] Vector3 mousePosition() const { return {pointer_.x, pointer_.y, 0.0f}; }
    // "Mouse X": the pointer's horizontal movement this frame in px, 0 when it did not move sideways.
    // "Mouse Y" likewise. Unknown axes read 0.
    [[nodiscard]] float GetAxis(std::string_view axis) const;
    [[nodiscard]] bool GetKey(Key key) const { return keys_[Index(key)]; }
    [[nodiscard]] bool GetKeyDown(Key key) const { return keysDown_[Index(key)]; }
    [[nodiscard]] bool GetKeyUp(Key key) const { return keysUp_[Index(key)]; }

    // The text typed since the last frame, UTF-8, without control characters; empty when none.
    [[nodiscard]] const std::string& inputString() const { return inputString_; }
    // True while a text field has the keyboard: the front end then asks the system for text
    // input (and shows an on-screen keyboard where there is one). Written by the text fields.
    bool textInputWanted = false;

    // Off: only the first touch is reported.
    bool multiTouchEnabled = true;

private:
    struct Finger {
        int id = 0;
        Vector2 position;
        Vector2 reported;  // position at the last frame
        bool down = true;
        bool cancelled = false;
        bool began = true;   // not yet reported
        bool ended = false;  // lifted; reported once as Ended, then removed
        bool reportedEnd = false;
    };
    static constexpr size_t Index(Key key) { return static_cast<size_t>(key); }
    Finger* FindFinger(int id);

    std::vector<Finger> fingers_;
    std::vector<Touch> touches_;
    std::array<bool, 3> mouseNow_{}, mouseBefore_{}, mousePushed_{};
    std::array<bool, 3> mouseWentDown_{};  // a press pushed since the last frame
    Vector2 mousePushedPos_;
    Vector2 pointer_, pointerBefore_;
    bool pointerFromTouch_ = false;
    bool touchHeldNow_ = false, touchHeldBefore_ = false;
    float axisX_ = 0.0f, axisY_ = 0.0f;
    std::array<bool, static_cast<size_t>(Key::Count)> keys_{}, keysPushed_{};
    std::array<bool, static_cast<size_t>(Key::Count)> keysDown_{}, keysDownPushed_{};
    std::array<bool, static_cast<size_t>(Key::Count)> keysUp_{}, keysUpPushed_{};
    std::string inputString_, textPushed_;
};

}  // namespace squish
