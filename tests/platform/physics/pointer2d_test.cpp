/*
 * Feeds mouse and touch input to the engine and checks which 2-D colliders hear of it, and in what
 * order. Set-up places boxes under known screen points, so tests speak in pixels while the hits
 * are found in the world. A test sets the input, steps one frame and takes the log, which also
 * empties it for the next check. A press binds drag and release to the collider it began on, while
 * enter and exit follow the pointer.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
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

private:
    void Note(const char* what) { calls_.push_back(gameObject().name + "." + what); }
    Calls& calls_;
};

// A perspective camera at z = -10 on an 800 x 600 screen. 2-D box "A" (0.5 x 0.5) lies at depth
// 0 under screen point (300, 300), box "B" at depth 5 under (500, 300): B is found only where
// the pointer's ray meets B's own plane, not the plane z = 0.
class Pointer2D : public test::EngineTest {
protected:
    void SetUp() override {
        // The screen size comes first because Make turns pixels into rays through the camera.
        engine->screen.width = 800;
        engine->screen.height = 600;
        GameObject& cam = engine->CreateObject("Main Camera");
        cam.tag = "MainCamera";
        cam.transform().localPosition = {0, 0, -10};
        camera = &cam.AddComponent<Camera>();
        Make("A", {300, 300}, 0.0f);
        Make("B", {500, 300}, 5.0f);
        // The pointer is parked between the boxes for the first frame, and the log is then cleared
        // so that tests start from no hover and no calls.
        MouseMove(400, 300);
        Step();
        calls.clear();
    }
    BoxCollider2D& Make(const char* name, Vector2 screen, float depth) {
        const Ray ray = camera->ScreenPointToRay({screen.x, screen.y, 0});
        // Solves origin.z + t * direction.z = depth for t. A depth behind the camera gives a
        // negative t and a point on the same line extended backwards.
        const Vector3 at = ray.GetPoint((depth - ray.origin.z) / ray.direction.z);
        GameObject& box = engine->CreateObject(name);
        box.transform().localPosition = at;
        BoxCollider2D& collider = box.AddComponent<BoxCollider2D>();
        collider.size = {0.5f, 0.5f};
        box.AddComponent<PointerLog>(calls);
        return collider;
    }
    // Hands over the log and leaves an empty one in its place.
    Calls Take() { return std::exchange(calls, {}); }

    Camera* camera = nullptr;
    Calls calls;
};

TEST_F(Pointer2D, EnterPressDragOffAndReleaseAsThe3DCollidersDo) {
    MouseMove(300, 300);
    Step();
    EXPECT_EQ(Take(), (Calls{"A.enter"}));
    MouseDown(300, 300);
    Step();
    EXPECT_EQ(Take(), (Calls{"A.down"}));
    Step();
    EXPECT_EQ(Take(), (Calls{"A.drag"}));
    MouseMove(500, 300);
    Step();
    // Hover moves on to B, exit before enter, while the drag still goes to A, where the press
    // began. The release below goes to A too.
    EXPECT_EQ(Take(), (Calls{"A.exit", "B.enter", "A.drag"}));
    MouseUp(500, 300);
    Step();
    EXPECT_EQ(Take(), (Calls{"A.up"}));
    MouseMove(400, 300);
    Step();
    EXPECT_EQ(Take(), (Calls{"B.exit"}));
}

TEST_F(Pointer2D, AFingerThatTouchesOrSlidesOntoACollider) {
    TouchDown(0, 500, 300);
    Step();
    // A finger has no position before it lands, so enter and down arrive in the same frame.
    EXPECT_EQ(Take(), (Calls{"B.enter", "B.down"}));
    TouchMove(0, 400, 300);
    Step();
    TouchMove(0, 300, 300);
    Step();
    // Two frames in one log: the first gives B.exit and B.drag over empty space, the second
    // A.enter and B.drag.
    EXPECT_EQ(Take(), (Calls{"B.exit", "B.drag", "A.enter", "B.drag"}));
    TouchUp(0, 300, 300);
    Step();
    EXPECT_EQ(Take(), (Calls{"B.up"}));
}

TEST_F(Pointer2D, OverlapsGoToTheNewestAndSkippedCollidersHearNothing) {
    // "C" over A, made later: it wins.
    Make("C", {300, 300}, 0.0f);
    MouseMove(300, 300);
    Step();
    EXPECT_EQ(Take(), (Calls{"C.enter"}));

    struct Case {
        const char* what;
        void (*skip)(GameObject& c);
    };
    const Case cases[] = {
        {"collider disabled", [](GameObject& c) { c.GetComponent<BoxCollider2D>()->SetEnabled(false); }},
        {"object inactive", [](GameObject& c) { c.SetActive(false); }},
        {"layer ignores rays", [](GameObject& c) { c.layer = Physics::IgnoreRaycastLayer; }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        GameObject& c = *engine->Find("C");
        k.skip(c);
        Step();
        // C left: the exit reaches it only while it can still hear.
        const Calls got = Take();
        ASSERT_FALSE(got.empty());
        // Whether C.exit comes first depends on the case, so only the last call is checked.
        EXPECT_EQ(got.back(), "A.enter");
        // Undoes all three ways of skipping, whichever was used, so the next case again starts
        // with C on top and hovered.
        c.SetActive(true);
        c.GetComponent<BoxCollider2D>()->SetEnabled(true);
        c.layer = 0;
        Step();
        EXPECT_EQ(Take(), (Calls{"A.exit", "C.enter"}));
    }
}

TEST_F(Pointer2D, NothingBehindTheCameraOrWithoutOne) {
    // Depth -20 lies behind the camera at z = -10, on the backward extension of the ray through
    // the parked pointer. A hit at a negative distance would report it.
    Make("Behind", {400, 300}, -20.0f);
    Step();
    EXPECT_EQ(Take(), Calls{});
    camera->gameObject().SetActive(false);
    MouseMove(300, 300);
    Step();
    EXPECT_EQ(Take(), Calls{});
}

}  // namespace
}  // namespace squish
