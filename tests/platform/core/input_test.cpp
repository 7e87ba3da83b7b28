/*
 * Checks how raw touch, mouse and key events become per-frame state. Events pushed or set between
 * frames show up at the next BeginFrame, and the getters then answer for that frame until another
 * begins. The first touch also drives the pointer position and mouse button 0. Each test feeds
 * events to an Input of its own, begins a frame and reads the result.
 */
#include <gtest/gtest.h>

#include "platform/input.h"

namespace squish {
namespace {

TEST(Input, TouchPhasesAcrossFrames) {
    Input in;
    in.PushTouchDown(7, {10, 20});
    in.BeginFrame();
    ASSERT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(in.GetTouch(0).fingerId, 7);
    EXPECT_TRUE(in.GetMouseButtonDown(0)) << "the first touch is mouse button 0";

    in.BeginFrame();
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_TRUE(in.GetMouseButton(0));
    EXPECT_FALSE(in.GetMouseButtonDown(0));

    // Moving from x = 10 to 15 gives a delta of 5, which the "Mouse X" axis reports as well.
    in.PushTouchMove(7, {15, 20});
    in.BeginFrame();
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(in.GetTouch(0).deltaPosition, (Vector2{5, 0}));
    EXPECT_EQ(in.GetAxis("Mouse X"), 5.0f);
    EXPECT_EQ(in.mousePosition().x, 15.0f);

    // Lifted where it last was, so the axis is back at 0 in the frame that reports Ended.
    in.PushTouchUp(7, {15, 20});
    in.BeginFrame();
    ASSERT_EQ(in.touchCount(), 1) << "a lifted touch is reported once as ended";
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(in.GetMouseButtonUp(0));
    EXPECT_EQ(in.GetAxis("Mouse X"), 0.0f);

    in.BeginFrame();
    EXPECT_EQ(in.touchCount(), 0);
}

TEST(Input, TapWithinOneFrameIsNotLost) {
    Input in;
    in.PushTouchDown(1, {5, 5});
    // Down and up arrive before the same BeginFrame. They are spread over two frames, Began then
    // Ended, so code that looks once a frame sees both.
    in.PushTouchUp(1, {5, 5});
    in.BeginFrame();
    ASSERT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Began);
    in.BeginFrame();
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Ended);

    in.SetMouseButton(0, true);
    // A quick click is spread out in the same way: down on the first frame, up on the second.
    in.SetMouseButton(0, false);
    in.BeginFrame();
    EXPECT_TRUE(in.GetMouseButtonDown(0));
    in.BeginFrame();
    EXPECT_TRUE(in.GetMouseButtonUp(0));
}

TEST(Input, TwoFingersAndTheMultiTouchSwitch) {
    Input in;
    in.PushTouchDown(1, {1, 1});
    in.PushTouchDown(2, {9, 9});
    in.BeginFrame();
    EXPECT_EQ(in.touchCount(), 2);
    EXPECT_EQ(in.mousePosition().x, 1.0f) << "the pointer is the first touch";
    // Both fingers are still down, but with the switch off just the first is reported.
    in.multiTouchEnabled = false;
    in.BeginFrame();
    ASSERT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.GetTouch(0).fingerId, 1);
}

TEST(Input, MouseAxisAndKeys) {
    Input in;
    in.SetMousePosition({100, 50});
    // The first frame sets the starting point; the next reads 90 - 100 = -10 and 60 - 50 = 10.
    in.BeginFrame();
    in.SetMousePosition({90, 60});
    in.BeginFrame();
    EXPECT_EQ(in.GetAxis("Mouse X"), -10.0f);
    EXPECT_EQ(in.GetAxis("Mouse Y"), 10.0f);
    in.BeginFrame();
    EXPECT_EQ(in.GetAxis("Mouse X"), 0.0f) << "no movement, no axis";
    EXPECT_EQ(in.GetAxis("Unknown"), 0.0f);

    in.PushKeyUp(Key::Escape);  // the back button arrives as a release
    in.BeginFrame();
    EXPECT_TRUE(in.GetKeyUp(Key::Escape));
    EXPECT_FALSE(in.GetKeyUp(Key::Space));
    in.BeginFrame();
    EXPECT_FALSE(in.GetKeyUp(Key::Escape)) << "released on one frame only";
}

TEST(Input, CancelledTouchIsReportedOnceAndItsIdCanStartAgain) {
    Input in;
    in.PushTouchDown(1, {5, 5});
    in.BeginFrame();
    in.PushTouchCancel(1);
    in.PushTouchMove(1, {50, 50});  // a cancelled touch no longer moves
    in.BeginFrame();
    ASSERT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Canceled);
    EXPECT_EQ(in.GetTouch(0).position, (Vector2{5, 5}));
    EXPECT_TRUE(in.GetMouseButtonUp(0)) << "a cancelled touch lets go of mouse button 0";

    // Finger id 1 is used again right after its cancel. The old entry has to be gone by this
    // frame, or the count would be 2.
    in.PushTouchDown(1, {7, 7});
    in.BeginFrame();
    ASSERT_EQ(in.touchCount(), 1) << "the cancelled touch is gone after its one report";
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(in.GetTouch(0).position, (Vector2{7, 7}));
}

// GetKeyDown is true on the frame of the press and GetKeyUp on that of the release. GetKey holds
// from the press frame up to, but not including, the release frame.
TEST(Input, KeysAreHeldBetweenTheirPressAndRelease) {
    Input in;
    in.PushKeyDown(Key::Space);
    in.BeginFrame();
    EXPECT_TRUE(in.GetKey(Key::Space));
    EXPECT_TRUE(in.GetKeyDown(Key::Space));
    EXPECT_FALSE(in.GetKey(Key::Escape));
    in.BeginFrame();
    EXPECT_TRUE(in.GetKey(Key::Space)) << "held";
    EXPECT_FALSE(in.GetKeyDown(Key::Space)) << "pressed on one frame only";
    in.PushKeyUp(Key::Space);
    in.BeginFrame();
    EXPECT_FALSE(in.GetKey(Key::Space));
    EXPECT_TRUE(in.GetKeyUp(Key::Space));
}

TEST(Input, AKeyPressedAndReleasedBetweenFramesIsOnePress) {
    Input in;
    in.PushKeyDown(Key::Backspace);
    // Unlike a quick tap, this is not spread over two frames: press and release show on the same
    // one, and GetKey is already false there.
    in.PushKeyUp(Key::Backspace);
    in.BeginFrame();
    EXPECT_TRUE(in.GetKeyDown(Key::Backspace));
    EXPECT_TRUE(in.GetKeyUp(Key::Backspace));
    EXPECT_FALSE(in.GetKey(Key::Backspace));
    in.BeginFrame();
    EXPECT_FALSE(in.GetKeyDown(Key::Backspace)) << "one press, one frame";
    // A held key that repeats is still one press.
    in.PushKeyDown(Key::Space);
    in.BeginFrame();
    in.PushKeyDown(Key::Space);
    in.BeginFrame();
    EXPECT_FALSE(in.GetKeyDown(Key::Space));
    EXPECT_TRUE(in.GetKey(Key::Space));
}

TEST(Input, UnknownMouseButtonsReadAsUp) {
    Input in;
    // Setting 3 or -1 has no effect that can be read back, and reading 7, which was not set, gives
    // false too. Button 2 registers as a normal press.
    in.SetMouseButton(3, true);
    in.SetMouseButton(-1, true);
    in.SetMouseButton(2, true);
    in.BeginFrame();
    EXPECT_FALSE(in.GetMouseButton(3));
    EXPECT_FALSE(in.GetMouseButtonDown(-1));
    EXPECT_FALSE(in.GetMouseButtonUp(7));
    EXPECT_TRUE(in.GetMouseButtonDown(2));
    EXPECT_FALSE(in.GetMouseButton(0)) << "other buttons are not button 0";
}

}  // namespace
}  // namespace squish
