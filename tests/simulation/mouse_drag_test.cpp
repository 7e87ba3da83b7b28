// MouseDrag tells the designer whether the pointer moves sideways while it drags the object.
#include <gtest/gtest.h>

#include "simulation/mouse_drag.h"
#include "tests/simulation/soft_body_fixture.h"

namespace squish {
namespace {

// Runs MouseDrag on a preview object with a sphere collider and reads the static
// CreateSlimes::mouseMoving. Each test sends one pointer event, lets Step run the frame that
// handles it, and only then checks the flag.
class MouseDragTest : public test::SoftBodyTest {
protected:
    MouseDragTest() {
        MakeCamera();
        GameObject& preview = engine->CreateObject("Preview");
        preview.AddComponent<SphereCollider>();
        preview.AddComponent<MouseDrag>();
    }
};

TEST_F(MouseDragTest, FlagFollowsTheSidewaysMovementWhileDragging) {
    struct Move {
        const char* what;
        float dx, dy;
        bool moving;
    };
    const Move moves[] = {
        {"to the right", 20.0f, 0.0f, true}, {"held still", 0.0f, 0.0f, false}, {"to the left", -5.0f, 3.0f, true},
        {"straight up", 0.0f, 15.0f, false}, {"by a pixel", 1.0f, 0.0f, true},
    };
    Step();
    float x = kCenterX, y = kCenterY;
    MouseDown(x, y);
    Step();
    // The moves add up from the centre, so each frame is judged against the one before: after 20
    // px to the right, holding still must clear the flag. Vertical travel does not count: (-5, 3)
    // sets it, (0, 15) does not.
    for (const Move& m : moves) {
        x += m.dx;
        y += m.dy;
        MouseMove(x, y);
        Step();
        EXPECT_EQ(CreateSlimes::mouseMoving, m.moving) << m.what;
    }
}

TEST_F(MouseDragTest, PointerThatWentDownElsewhereLeavesTheFlagAlone) {
    Step();
    MouseDown(40.0f, 40.0f);
    Step();
    for (int frame = 0; frame < 5; ++frame) {
        MouseMove(40.0f + 30.0f * static_cast<float>(frame + 1), 40.0f);
        Step();
        EXPECT_FALSE(CreateSlimes::mouseMoving);
    }
}

}  // namespace
}  // namespace squish
