// AllignVertex pins its object to a world position every frame.
#include <gtest/gtest.h>

#include "simulation/allign_vertex.h"
#include "tests/simulation/soft_body_fixture.h"

namespace squish {
namespace {

// Moves and turns a parent of scale 2 over four frames and checks that its child with AllignVertex
// still reads the world position (1, 2, 3) within 1e-5. The parent's transform is written before
// Step, so the component has to cancel a pose that changed in that same frame, not the one before.
class AllignVertexTest : public test::SoftBodyTest {};

TEST_F(AllignVertexTest, HoldsTheWorldPositionUnderAMovingParent) {
    GameObject& parent = engine->CreateObject("Slime");
    parent.transform().localScale = {2.0f, 2.0f, 2.0f};
    GameObject& pin = engine->CreateObject("Pin", &parent.transform());
    AllignVertex& allign = pin.AddComponent<AllignVertex>();
    allign.vertexPosition = {1.0f, 2.0f, 3.0f};
    for (int frame = 0; frame < 4; ++frame) {
        parent.transform().localPosition = {0.5f * static_cast<float>(frame), -1.0f, 0.0f};
        parent.transform().localRotation = Quaternion::Euler(0.0f, 20.0f * static_cast<float>(frame), 0.0f);
        Step();
        const Vector3 at = pin.transform().position();
        EXPECT_NEAR(at.x, 1.0f, 1e-5f) << frame;
        EXPECT_NEAR(at.y, 2.0f, 1e-5f) << frame;
        EXPECT_NEAR(at.z, 3.0f, 1e-5f) << frame;
    }
}

}  // namespace
}  // namespace squish
