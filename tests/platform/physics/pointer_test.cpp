/*
 * Checks the pointer callbacks on 3-D box colliders for mouse and touch, and their place within a
 * frame. The logging component also notes its own per-frame update, so the raw log shows callbacks
 * and updates in the order they ran. Most tests read it through Take, which drops the update
 * entries and clears everything; the ordering test reads the raw list instead. Input set before a
 * step is what that step acts on.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/physics.h"
#include "platform/render.h"
#include "tests/support/harness.h"

namespace squish {
namespace {

using Calls = std::vector<std::string>;

class PointerLog : public Component {
public:
    explicit PointerLog(Calls& calls) : calls_(calls) {}
    void OnMouseEnter() override { Note("enter"); }
    void OnMouseExit() override { Note("exit"); }
    void OnMouseDown() override { Note("down"); }
    void OnMouseDrag() override { Note("drag"); }
    void OnMouseUp() override { Note("up"); }
    // Logged to give the ordering test something to compare the callbacks with.
    void Update() override { Note("frame"); }

private:
    void Note(const char* what) { calls_.push_back(gameObject().name + "." + what); }
    Calls& calls_;
};

// A camera at z = -10 looking +z on an 800 x 600 screen; box "A" left of centre, box "B" right.
// Screen x 300 is over A, 500 over B, 400 over neither.
class PointerNotifications : public test::EngineTest {
protected:
    void SetUp() override {
        engine->screen.width = 800;
        engine->screen.height = 600;
        GameObject& cam = engine->CreateObject("Main Camera");
        cam.tag = "MainCamera";
        cam.transform().localPosition = {0, 0, -10};
        cam.AddComponent<Camera>();
        for (auto [name, x] : {std::pair{"A", -1.5f}, std::pair{"B", 1.5f}}) {
            GameObject& box = engine->CreateObject(name);
            box.transform().localPosition = {x, 0, 0};
            box.AddComponent<BoxCollider>();
            box.AddComponent<PointerLog>(calls);
        }
        // The first frame runs with the pointer over neither box, and its calls are thrown away,
        // so no test starts with a hover.
        MouseMove(400, 300);
        Step();
        calls.clear();
    }
    // The frame's calls without the per-frame steps.
    Calls Take() {
        Calls out;
        // Filters by the ".frame" suffix text, so an object name containing it would hide that
        // object's calls.
        for (auto& c : calls)
            if (c.find(".frame") == std::string::npos) out.push_back(c);
        calls.clear();
        return out;
    }
    Calls calls;
};

TEST_F(PointerNotifications, PressDragOffTheColliderAndRelease) {
    MouseMove(300, 300);
    Step();
    EXPECT_EQ(Take(), (Calls{"A.enter"}));
    MouseDown(300, 300);
    Step();
    EXPECT_EQ(Take(), (Calls{"A.down"}));
    // Holding without moving still gives a drag on the next frame.
    Step();
    EXPECT_EQ(Take(), (Calls{"A.drag"}));
    // Leaving A while held: A hears it leave and keeps getting the drag.
    MouseMove(400, 300);
    Step();
    EXPECT_EQ(Take(), (Calls{"A.exit", "A.drag"}));
    MouseMove(500, 300);
    Step();
    EXPECT_EQ(Take(), (Calls{"B.enter", "A.drag"}));
    MouseUp(500, 300);
    Step();
    EXPECT_EQ(Take(), (Calls{"A.up"}));
    // With the button up the pointer rests on B, already entered, so a further frame reports
    // nothing.
    Step();
    EXPECT_EQ(Take(), Calls{});
}

TEST_F(PointerNotifications, NotificationsComeBeforeThePerFrameSteps) {
    MouseDown(300, 300);
    Step();
    // Guards the indexing below. The list is longer than three when B's update is logged as well,
    // so the size is only a lower bound.
    ASSERT_GE(calls.size(), 3u);
    EXPECT_EQ(calls[0], "A.enter");
    EXPECT_EQ(calls[1], "A.down");
    EXPECT_EQ(calls[2], "A.frame");
}

// The press begins over empty space and so belongs to no collider. Sliding onto A while held gives
// the enter, but no down, drag or up.
TEST_F(PointerNotifications, PressOnNothingDragsNothing) {
    MouseDown(400, 300);
    Step(2);
    MouseMove(300, 300);
    Step();
    MouseUp(300, 300);
    Step();
    EXPECT_EQ(Take(), (Calls{"A.enter"}));
}

TEST_F(PointerNotifications, TouchCountsAsTheMouse) {
    TouchDown(0, 500, 300);
    Step();
    EXPECT_EQ(Take(), (Calls{"B.enter", "B.down"}));
    // Five pixels to the left is still over B, so there is neither exit nor a second enter.
    TouchMove(0, 495, 300);
    Step();
    EXPECT_EQ(Take(), (Calls{"B.drag"}));
    TouchUp(0, 495, 300);
    Step();
    EXPECT_EQ(Take(), (Calls{"B.up"}));
}

TEST_F(PointerNotifications, DisabledComponentsAndIgnoredLayersHearNothing) {
    // Two different ways to be silent: A's collider can still be hit but its listener is off,
    // while B's listener is on but its layer is left out of the pointer's ray. The press, move and
    // release pass over both.
    engine->Find("A")->GetComponent<PointerLog>()->SetEnabled(false);
    engine->Find("B")->layer = Physics::IgnoreRaycastLayer;
    MouseDown(300, 300);
    Step();
    MouseMove(500, 300);
    Step();
    MouseUp(500, 300);
    Step();
    EXPECT_EQ(Take(), Calls{});
}

}  // namespace
}  // namespace squish
