// The spring mesh deformer and its pointer input: the doubled press along the ray, damping by
// the button, the x-scale rule, multi-touch, and bad scene data.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/engine.h"
#include "simulation/mesh_deformer.h"
#include "simulation/mesh_deformer_input.h"
#include "tests/simulation/soft_body_fixture.h"

namespace squish {
namespace {

using test::FirstBitDifference;

// Each test builds deformers in front of the fixture's camera, steps once so they set themselves
// up, then presses them by pointer events or direct AddDeformingForce calls and steps again. The
// expected result comes either from a twin at the same place that is pressed by hand and compared
// bit for bit, or from the force, damping and motion formulas worked out in the test. The camera
// and the input object are shared by the whole test, and the button state is a static flag common
// to all deformers.
class MeshDeformerTest : public test::SoftBodyTest {
protected:
    MeshDeformerTest() {
        camera = &MakeCamera();
        // Created ahead of any deformer a test makes, so that a pointer press takes effect in the
        // same frame as a press made by hand before Step(). A frame's delay would break the twin
        // comparisons.
        input = &engine->CreateObject("Input").AddComponent<MeshDeformerInput>();  // presses before the steps
    }
    // A deformer slime; with a collider unless it is a witness the test presses by hand.
    MeshDeformer& MakeDeformer(const char* name, Vector3 position, bool collider = true) {
        GameObject& object = MakeMeshObject(name, SlimeMesh(), position);
        // Without a collider no ray can hit the object, so a twin can share its original's
        // position and receive only the presses the test gives it.
        if (collider) object.AddComponent<SphereCollider>();
        return object.AddComponent<MeshDeformer>();
    }
    // The press point MeshDeformerInput makes of a hit.
    Vector3 PressPoint(const RaycastHit& hit) const { return hit.point + hit.normal * input->forceOffset; }
    // The default length is unlimited, so this also returns objects farther away than the input
    // itself reaches.
    std::vector<RaycastHit> HitsThroughCenter(float length = kInfinity) {
        std::vector<RaycastHit> hits;
        Physics::RaycastAll(*engine, camera->ScreenPointToRay({kCenterX, kCenterY, 0.0f}), hits, length);
        return hits;
    }
    // Takes the largest vertex speed, so a result of 0 proves that no vertex at all was given a
    // velocity.
    static float Speed(const MeshDeformer& d) {
        float most = 0.0f;
        for (size_t i = 0; i < d.vertexVelocities.size(); ++i)
            most = std::fmax(most, static_cast<Vector3>(d.vertexVelocities[i]).Magnitude());
        return most;
    }

    Camera* camera = nullptr;
    MeshDeformerInput* input = nullptr;
};

TEST_F(MeshDeformerTest, NearestDeformerAlongTheRayIsPressedTwiceTheOneBehindOnce) {
    MeshDeformer& near = MakeDeformer("Near", {0.0f, 0.0f, 0.0f});
    MeshDeformer& far = MakeDeformer("Far", {0.0f, 0.0f, 5.0f});
    MeshDeformer& beyond = MakeDeformer("Beyond", {0.0f, 0.0f, 120.0f});  // past 100 units
    MeshDeformer& nearTwin = MakeDeformer("NearTwin", {0.0f, 0.0f, 0.0f}, false);
    MeshDeformer& farTwin = MakeDeformer("FarTwin", {0.0f, 0.0f, 5.0f}, false);
    Step();
    const std::vector<RaycastHit> hits = HitsThroughCenter();
    // Five deformers exist but the two twins have no collider. Beyond is among the three because
    // this ray has no length limit.
    ASSERT_EQ(hits.size(), 3u);
    ASSERT_EQ(hits[0].collider->attachedObject(), &near.gameObject());
    ASSERT_EQ(hits[1].collider->attachedObject(), &far.gameObject());
    for (int frame = 0; frame < 3; ++frame) {
        MouseDown(kCenterX, kCenterY);
        // Two calls, not one with twice the force: adding an amount twice can round differently
        // from adding its double, and the comparison below is exact to the bit.
        nearTwin.AddDeformingForce(PressPoint(hits[0]), input->force);
        nearTwin.AddDeformingForce(PressPoint(hits[0]), input->force);
        farTwin.AddDeformingForce(PressPoint(hits[1]), input->force);
        Step();
        ASSERT_EQ(FirstBitDifference(near.displacedVertices.ToVectors(), nearTwin.displacedVertices.ToVectors()), -1)
            << frame;
        ASSERT_EQ(FirstBitDifference(far.displacedVertices.ToVectors(), farTwin.displacedVertices.ToVectors()), -1)
            << frame;
    }
    EXPECT_GT(Speed(near), 0.0f);
    EXPECT_EQ(Speed(beyond), 0.0f) << "beyond 100 units and behind the first hit: not pressed";
}

TEST_F(MeshDeformerTest, ButtonSwitchesEveryDeformerToItsDampingDown) {
    std::vector<MeshDeformer*> deformers = {&MakeDeformer("A", {-1.0f, 0.0f, 0.0f}),
                                            &MakeDeformer("B", {1.0f, 0.0f, 0.0f})};
    for (MeshDeformer* d : deformers) {
        d->springForce = 0.0f;  // velocities then change by the damping factor alone
        // At 60 frames a second the factor per step is 1 - 40/60, about 0.33, with the button held
        // and 1 - 1/60, about 0.98, with it up, so using the wrong damping cannot go unnoticed.
        d->dampingDown = 40.0f;
        d->dampingUp = 1.0f;
    }
    Step();
    struct Phase {
        const char* what;
        bool held;
        float damping;
    };
    for (const Phase& phase : {Phase{"button held", true, 40.0f}, Phase{"button up", false, 1.0f}}) {
        for (MeshDeformer* d : deformers)
            d->AddDeformingForce(d->transform().position() + Vector3{0.1f, 0.2f, -0.6f}, 10.0f);
        if (phase.held)
            MouseDown(kOffX, kOffY);  // held on empty space: nothing is pressed by the input
        else
            MouseUp(kOffX, kOffY);
        // This step takes in the new button state. The velocities are recorded only after it, so
        // the step being measured runs entirely under the phase's own damping.
        Step();
        std::vector<std::vector<Vector3>> before;
        for (MeshDeformer* d : deformers) before.push_back(d->vertexVelocities.ToVectors());
        Step();
        const float dt = engine->time.deltaTime;
        // The flag is static, so one button state selects the damping of both deformers although
        // the pointer is over neither.
        EXPECT_EQ(MeshDeformer::mouseDown, phase.held) << phase.what;
        for (size_t k = 0; k < deformers.size(); ++k)
            for (size_t i = 0; i < before[k].size(); i += 37) {
                const Vector3 v = deformers[k]->vertexVelocities[i];
                // Compared for exact equality, so the deformer must compute the factor with the
                // same rounding; rearranging its arithmetic can fail this check.
                ASSERT_EQ(v.x, before[k][i].x * (1.0f - phase.damping * dt)) << phase.what;
                ASSERT_EQ(v.z, before[k][i].z * (1.0f - phase.damping * dt)) << phase.what;
            }
    }
}

TEST_F(MeshDeformerTest, ReleasingTheButtonClearsTheDesignersMovingFlag) {
    Step();
    MouseDown(kOffX, kOffY);
    Step();
    // Set only after the press has been processed, so the release frame is what has to clear it.
    CreateSlimes::mouseMoving = true;
    MouseUp(kOffX, kOffY);
    Step();
    EXPECT_FALSE(CreateSlimes::mouseMoving) << "cleared even though no deformer was hit";
    EXPECT_FALSE(MeshDeformer::mouseDown);
}

// The x scale stands for the scale along every axis. For a vertex 0.5 from the press point, the
// plain slime gains dt * 10 / 1.25 = 8 dt, and the one scaled by 2 gains dt * 10 / (4 * 0.25 + 1)
// = 5 dt.
TEST_F(MeshDeformerTest, XScaleDoublesPressDistancesAndHalvesTheMotion) {
    MeshDeformer& wide = MakeDeformer("Wide", {0.0f, 0.0f, 0.0f}, false);
    MeshDeformer& plain = MakeDeformer("Plain", {0.0f, 0.0f, 0.0f}, false);
    wide.transform().localScale = {2.0f, 1.0f, 1.0f};
    for (MeshDeformer* d : {&wide, &plain}) {
        // With no spring and no damping a step leaves velocities as they are, so the motion
        // measured later depends on velocity, time and scale alone.
        d->springForce = 0.0f;
        d->dampingUp = 0.0f;
    }
    Step();  // uniformScale is refreshed
    ASSERT_EQ(wide.uniformScale, 2.0f);
    // A press at a point in the mesh's frame: |q| = 2 |p - point| on the wide one.
    const Vector3 local{0.0f, 0.0f, -0.8f};
    // The local x is 0, so stretching along x leaves the point where it is and both slimes are
    // pressed at the same world position.
    wide.AddDeformingForce(wide.transform().TransformPoint(local), 10.0f);
    plain.AddDeformingForce(plain.transform().TransformPoint(local), 10.0f);
    const float dt = engine->time.deltaTime;
    for (size_t i = 0; i < wide.displacedVertices.size(); i += 23) {
        // No step has run since the press, so displacedVertices still holds the positions from
        // which the press measured its distances.
        const float d = (static_cast<Vector3>(wide.displacedVertices[i]) - local).Magnitude();
        EXPECT_NEAR(static_cast<Vector3>(wide.vertexVelocities[i]).Magnitude(), dt * 10.0f / (4.0f * d * d + 1.0f),
                    1e-6f);
        EXPECT_NEAR(static_cast<Vector3>(plain.vertexVelocities[i]).Magnitude(), dt * 10.0f / (d * d + 1.0f), 1e-6f);
    }
    // The same velocity moves the wide one half as far.
    for (MeshDeformer* d : {&wide, &plain})
        for (size_t i = 0; i < d->vertexVelocities.size(); ++i) d->vertexVelocities[i] = Vector3{0.6f, -0.3f, 0.9f};
    const std::vector<Vector3> wideBefore = wide.displacedVertices.ToVectors(),
                               plainBefore = plain.displacedVertices.ToVectors();
    Step();
    for (size_t i = 0; i < wideBefore.size(); i += 23) {
        const Vector3 w = static_cast<Vector3>(wide.displacedVertices[i]) - wideBefore[i],
                      p = static_cast<Vector3>(plain.displacedVertices[i]) - plainBefore[i];
        // At 60 frames a second an x velocity of 0.6 moves the plain slime 0.01 and the wide one
        // 0.005.
        EXPECT_NEAR(w.x, 0.5f * p.x, 1e-6f);
        EXPECT_NEAR(w.z, 0.5f * p.z, 1e-6f);
    }
}

TEST_F(MeshDeformerTest, ZeroXScaleHoldsStillWithoutNaNAndSaysSoOnce) {
    MeshDeformer& deformer = MakeDeformer("Flat Slime", {0.0f, 0.0f, 0.0f});
    Step();
    deformer.AddDeformingForce({0.1f, 0.0f, -0.6f}, 10.0f);
    Step();
    const std::vector<Vector3> moving = deformer.displacedVertices.ToVectors();
    // Motion is divided by the x scale, so a zero here would turn positions into infinities or NaN
    // unless the step holds the vertices.
    deformer.transform().localScale = {0.0f, 1.0f, 1.0f};
    for (int frame = 0; frame < 10; ++frame) {
        deformer.AddDeformingForce({0.1f, 0.0f, -0.6f}, 10.0f);
        MouseDown(kCenterX, kCenterY);  // the input presses it too, if its ray hits it
        Step();
    }
    EXPECT_TRUE(test::AllFinite(deformer.deformingMesh->vertices));
    EXPECT_TRUE(test::AllFinite(deformer.vertexVelocities.ToVectors()));
    EXPECT_EQ(FirstBitDifference(deformer.displacedVertices.ToVectors(), moving), -1) << "held still";
    // Ten frames at zero scale, each with presses, must add up to a single message.
    ASSERT_EQ(Log::Errors().size(), 1u);
    EXPECT_NE(Log::Errors()[0].find("\"Flat Slime\""), std::string::npos);
    // The button is still down at the centre, so the next step may include a new press besides the
    // motion left over; the check asks only that something moves.
    deformer.transform().localScale = {1.0f, 1.0f, 1.0f};
    Step();
    EXPECT_NE(FirstBitDifference(deformer.displacedVertices.ToVectors(), moving), -1) << "moves again once scaled";
    EXPECT_TRUE(test::AllFinite(deformer.displacedVertices.ToVectors()));
}

TEST_F(MeshDeformerTest, MultiTouchPressesOnlyTheMaskedLayersAndLeavesTheDamping) {
    constexpr int kTouchLayer = 8;
    MeshDeformer& masked = MakeDeformer("Masked", {0.0f, 0.0f, 0.0f});
    masked.gameObject().layer = kTouchLayer;
    MeshDeformer& other = MakeDeformer("Other", {0.0f, 0.0f, 5.0f});  // behind it, default layer
    MeshDeformer& twin = MakeDeformer("Twin", {0.0f, 0.0f, 0.0f}, false);
    twin.gameObject().layer = kTouchLayer;
    // The mask has one bit per layer number, so layer 8 is 1 << 8 and the default layer's bit
    // stays clear.
    input->touchInputMask = 1 << kTouchLayer;
    // The message reaches one receiver and turns multi-touch on; the direct call at the end of the
    // test turns it off again.
    EXPECT_EQ(input->gameObject().SendMessage("OnButtonClick"), 1);
    ASSERT_TRUE(input->Multitouch);
    Step();
    RaycastHit hit;
    // Cast with the input's own mask, so the twin is pressed at the very point the input will
    // find.
    ASSERT_TRUE(Physics::Raycast(*engine, camera->ScreenPointToRay({kCenterX, kCenterY, 0.0f}), hit, kInfinity,
                                 input->touchInputMask));
    TouchDown(1, kCenterX, kCenterY);
    TouchDown(2, kOffX, kOffY);
    // One call only: a touch presses its target once, whereas the mouse presses the nearest
    // deformer twice.
    twin.AddDeformingForce(PressPoint(hit), input->force);
    Step();
    EXPECT_EQ(FirstBitDifference(masked.displacedVertices.ToVectors(), twin.displacedVertices.ToVectors()), -1)
        << "one press, by touch 1";
    EXPECT_EQ(Speed(other), 0.0f) << "its layer is not in the mask";
    EXPECT_FALSE(MeshDeformer::mouseDown) << "multi-touch does not switch the damping";
    input->OnButtonClick();
    EXPECT_FALSE(input->Multitouch);
}

// Code that gives the deformer's mesh other vertices (another count) does not break it: the
// next step writes the deformer's own positions and normals back.
TEST_F(MeshDeformerTest, MeshGivenOtherVerticesTakesTheDeformersBack) {
    MeshDeformer& deformer = MakeDeformer("Ball", {0.0f, 0.0f, 0.0f}, false);
    Step();
    deformer.AddDeformingForce({0.1f, 0.0f, -0.6f}, 10.0f);
    Step();
    deformer.deformingMesh->SetVertices(std::vector<Vector3>(7, Vector3{9.0f, 9.0f, 9.0f}));
    Step();
    EXPECT_EQ(FirstBitDifference(deformer.deformingMesh->vertices, deformer.displacedVertices.ToVectors()), -1);
    // The normals have to return to the deformer's count along with the vertices, or the mesh
    // would hold arrays of different lengths.
    EXPECT_EQ(deformer.deformingMesh->normals.size(), deformer.displacedVertices.size());
    EXPECT_TRUE(test::AllFinite(deformer.deformingMesh->normals));
    Step();  // and the frame after, on the usual path
    EXPECT_EQ(FirstBitDifference(deformer.deformingMesh->vertices, deformer.displacedVertices.ToVectors()), -1);
}

TEST_F(MeshDeformerTest, SlimeWithoutAMeshLogsOnceAndIgnoresPresses) {
    GameObject& object = engine->CreateObject("Empty Deformer");
    // The collider gives the input's ray something to hit, so the deformer without a mesh meets
    // presses from the pointer as well as the direct call below.
    object.AddComponent<SphereCollider>();
    MeshDeformer& deformer = object.AddComponent<MeshDeformer>();
    Step();
    MouseDown(kCenterX, kCenterY);
    Step(3);
    deformer.AddDeformingForce({0.0f, 0.0f, 0.0f}, 10.0f);
    ASSERT_EQ(Log::Errors().size(), 1u);
    EXPECT_NE(Log::Errors()[0].find("\"Empty Deformer\""), std::string::npos);
    EXPECT_TRUE(deformer.displacedVertices.empty());
}

}  // namespace
}  // namespace squish
