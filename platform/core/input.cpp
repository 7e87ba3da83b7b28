/*
 * Collects raw touch, mouse, key and text events as pending state, then turns them into one
 * snapshot per frame. The Push and Set methods change only the pending side; BeginFrame carries it
 * over into the fields the getters read, so a query gives the same answer throughout a frame.
 * Presses are latched apart from the held state, so one shorter than a frame is not lost. Touches
 * also drive the pointer and mouse button 0.
 */
#include "platform/core/input.h"

#include <algorithm>

namespace squish {

// Skips lifted and cancelled fingers, so an id reused before its old touch is gone gets an entry
// of its own.
Input::Finger* Input::FindFinger(int id) {
    for (Finger& f : fingers_)
        if (f.id == id && !f.ended && !f.cancelled) return &f;
    return nullptr;
}

void Input::PushTouchDown(int fingerId, Vector2 position) {
    if (Finger* f = FindFinger(fingerId)) {
        // A repeated down for a live finger only moves it; no second entry is made.
        f->position = position;
        return;
    }
    fingers_.push_back(Finger{fingerId, position, position});
}

void Input::PushTouchMove(int fingerId, Vector2 position) {
    if (Finger* f = FindFinger(fingerId)) f->position = position;
}

void Input::PushTouchUp(int fingerId, Vector2 position) {
    if (Finger* f = FindFinger(fingerId)) {
        f->position = position;
        f->down = false;
        // The entry stays in the list, since BeginFrame still has to report the end once before
        // erasing it.
        f->ended = true;
    }
}

void Input::PushTouchCancel(int fingerId) {
    if (Finger* f = FindFinger(fingerId)) {
        f->down = false;
        f->cancelled = true;
    }
}

void Input::SetMousePosition(Vector2 position) { mousePushedPos_ = position; }

void Input::SetMouseButton(int button, bool down) {
    if (button < 0 || button >= static_cast<int>(mousePushed_.size())) return;
    auto b = static_cast<size_t>(button);
    // A press and release between two frames still counts as one press.
    if (down && !mousePushed_[b]) mouseWentDown_[b] = true;
    mousePushed_[b] = down;
}

void Input::PushKeyDown(Key key) {
    // A press and release between two frames (a phone's keyboard sends both at once) still
    // counts as one press.
    if (!keysPushed_[Index(key)]) keysDownPushed_[Index(key)] = true;
    keysPushed_[Index(key)] = true;
}

void Input::PushKeyUp(Key key) {
    keysPushed_[Index(key)] = false;
    keysUpPushed_[Index(key)] = true;
}

void Input::PushText(std::string_view utf8) {
    // Keeps whole, well-formed sequences only (no overlong forms, no surrogates, nothing above
    // U+10FFFF) and no C0/C1 control characters or DEL: what a name or a label can hold.
    size_t i = 0;
    while (i < utf8.size()) {
        const auto b0 = static_cast<unsigned char>(utf8[i]);
        size_t length = 0;
        unsigned codePoint = 0;
        if (b0 < 0x80) {
            length = 1;
            codePoint = b0;
        } else if (b0 >= 0xC2 && b0 <= 0xDF) {
            length = 2;
            codePoint = b0 & 0x1Fu;
        } else if (b0 >= 0xE0 && b0 <= 0xEF) {
            length = 3;
            codePoint = b0 & 0x0Fu;
        } else if (b0 >= 0xF0 && b0 <= 0xF4) {
            length = 4;
            codePoint = b0 & 0x07u;
        }
        // A sequence cut off at the end of the text is dropped, not joined with the next call's
        // bytes.
        bool whole = length > 0 && i + length <= utf8.size();
        for (size_t k = 1; whole && k < length; ++k) {
            const auto b = static_cast<unsigned char>(utf8[i + k]);
            if ((b & 0xC0u) != 0x80u) whole = false;
            // Each continuation byte adds six bits: E2 82 AC gives 0x2, then 0x82, then 0x20AC.
            codePoint = (codePoint << 6) | (b & 0x3Fu);
        }
        if (whole) {
            // Two-byte overlong forms need no test, as the lead bytes 0xC0 and 0xC1 were refused
            // above.
            const bool overlong = (length == 3 && codePoint < 0x800) || (length == 4 && codePoint < 0x10000);
            const bool surrogate = codePoint >= 0xD800 && codePoint <= 0xDFFF;
            const bool control = codePoint < 0x20 || (codePoint >= 0x7F && codePoint <= 0x9F);
            if (!overlong && !surrogate && codePoint <= 0x10FFFF && !control)
                textPushed_.append(utf8.substr(i, length));
            i += length;
        } else {
            ++i;  // a stray byte: dropped, the next byte starts over
        }
    }
}

void Input::BeginFrame() {
    // Touches reported as ended or cancelled last frame are gone now.
    std::erase_if(fingers_, [](const Finger& f) { return f.reportedEnd; });

    touches_.clear();
    for (Finger& f : fingers_) {
        Touch t;
        t.fingerId = f.id;
        t.position = f.position;
        // Measured from the last reported position, so several moves between two frames add up to
        // one delta.
        t.deltaPosition = f.position - f.reported;
        if (f.began) {
            t.phase = TouchPhase::Began;
            t.deltaPosition = {};
            f.began = false;  // a touch lifted before its first frame ends on the next one
        } else if (f.cancelled) {
            t.phase = TouchPhase::Canceled;
            f.reportedEnd = true;
        } else if (f.ended) {
            t.phase = TouchPhase::Ended;
            f.reportedEnd = true;
        } else {
            t.phase = (t.deltaPosition == Vector2{}) ? TouchPhase::Stationary : TouchPhase::Moved;
        }
        f.reported = f.position;
        touches_.push_back(t);
        // Fingers after the first keep their unreported state, so one can still begin once it
        // reaches the front.
        if (!multiTouchEnabled) break;
    }

    bool touchHeld = false;
    // A touch reported as Ended no longer holds button 0, so the button's release falls in that
    // same frame.
    for (const Touch& t : touches_)
        if (t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled) touchHeld = true;

    mouseBefore_ = mouseNow_;
    for (size_t b = 0; b < mouseNow_.size(); ++b) {
        // After a press and release between frames the latch makes the button read held for this
        // frame; the next one sees the release.
        mouseNow_[b] = mousePushed_[b] || mouseWentDown_[b];
        mouseWentDown_[b] = false;
    }
    touchHeldBefore_ = touchHeldNow_;
    touchHeldNow_ = touchHeld;

    pointerBefore_ = pointer_;
    float axisX = 0.0f, axisY = 0.0f;
    if (!touches_.empty()) {
        pointer_ = touches_[0].position;
        axisX = touches_[0].deltaPosition.x;
        axisY = touches_[0].deltaPosition.y;
    } else {
        pointer_ = mousePushedPos_;
        // When the last touch has gone, the pointer jumps back to the mouse. Going from a touch at
        // x 300 to a mouse at 100 reads 0, not -200.
        if (!pointerFromTouch_) {
            axisX = pointer_.x - pointerBefore_.x;
            axisY = pointer_.y - pointerBefore_.y;
        }
    }
    pointerFromTouch_ = !touches_.empty();
    axisX_ = axisX;
    axisY_ = axisY;

    keys_ = keysPushed_;
    keysDown_ = keysDownPushed_;
    keysDownPushed_ = {};
    keysUp_ = keysUpPushed_;
    keysUpPushed_ = {};
    // The swap reuses both buffers and leaves last frame's text in textPushed_, hence the clear.
    inputString_.swap(textPushed_);
    textPushed_.clear();
}

bool Input::GetMouseButton(int button) const {
    if (button < 0 || button >= static_cast<int>(mouseNow_.size())) return false;
    auto b = static_cast<size_t>(button);
    return mouseNow_[b] || (b == 0 && touchHeldNow_);
}

bool Input::GetMouseButtonDown(int button) const {
    if (button < 0 || button >= static_cast<int>(mouseNow_.size())) return false;
    auto b = static_cast<size_t>(button);
    // Mouse and touch are merged before the comparison, so a touch landing while button 0 is held
    // is no second press.
    bool now = mouseNow_[b] || (b == 0 && touchHeldNow_);
    bool before = mouseBefore_[b] || (b == 0 && touchHeldBefore_);
    return now && !before;
}

bool Input::GetMouseButtonUp(int button) const {
    if (button < 0 || button >= static_cast<int>(mouseNow_.size())) return false;
    auto b = static_cast<size_t>(button);
    bool now = mouseNow_[b] || (b == 0 && touchHeldNow_);
    bool before = mouseBefore_[b] || (b == 0 && touchHeldBefore_);
    return !now && before;
}

float Input::GetAxis(std::string_view axis) const {
    if (axis == "Mouse X") return axisX_;
    if (axis == "Mouse Y") return axisY_;
    return 0.0f;
}

}  // namespace squish
