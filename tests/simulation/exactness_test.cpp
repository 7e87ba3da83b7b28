// The optimised soft bodies against the plain per-vertex formulas of testkit/: the same
// bits, frame after frame, on a deformed mesh, under every kernel flavour this machine runs.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "platform/mesh.h"
#include "simulation/jellyfier.h"
#include "simulation/kernels/deformer_kernels.h"
#include "simulation/kernels/jelly_kernels.h"
#include "simulation/meld_dynamic_ripple.h"
#include "simulation/mesh_deformer.h"
#include "testkit/deformer_reference.h"
#include "testkit/jelly_reference.h"
#include "testkit/ripple_reference.h"
#include "tests/simulation/soft_body_fixture.h"

namespace squish {
namespace {

using test::FirstBitDifference;
using test::ScopedIsa;
using test::SupportedIsas;

// Frame times of the run, repeated: ordinary frames, a frame at time scale 0, and a long frame
// (the jelly steps it as Jellyfier::kLongestStep, where its damping factor 1 - dt * stiffness is
// negative: it is applied unclamped).
constexpr float kFrameTimes[] = {1.0f / 60.0f, 1.0f / 30.0f, 0.0f, 0.3f, 1.0f / 120.0f, 1.0f / 45.0f};

// A world point near the slime's front, different every frame and finger.
Vector3 PressPoint(const Transform& slime, int frame, int finger) {
    // Frame and finger enter with different factors, so the fingers of one frame land at different
    // angles. Frame 0, finger 0 gives a = 0 and r = 0.15, hence the local point (0.15, 0, -0.32).
    const float a = 0.7f * static_cast<float>(frame) + 2.1f * static_cast<float>(finger);
    const float r = 0.15f + 0.3f * std::fabs(std::sin(0.37f * static_cast<float>(frame + finger)));
    // The spot is chosen in the slime's own space, with r from 0.15 to 0.45 and z from -0.52 to
    // -0.32, and then taken to world space. It therefore stays near the front whatever the
    // object's position, rotation and scale.
    return slime.TransformPoint({r * std::cos(a), r * std::sin(a), -0.42f + 0.1f * std::cos(a * 1.3f)});
}

// =============================================================================================
// Jelly
// =============================================================================================

struct PressSet {
    // Becomes part of the generated test name, so it has to be unique in kPressSets and made of
    // letters and digits.
    const char* name;
    // kPressSets fills these by position and they are all floats, so changing their order here
    // still compiles but gives the presses other values.
    float pressure, targetElevation, follow, maxFollow, aoe, sum;
};

// googletest finds this by argument lookup when it prints a parameter; without it a failure would
// show the struct's raw bytes.
void PrintTo(const PressSet& p, std::ostream* os) { *os << p.name; }

// The plain model of `jelly`'s body, read from `mesh` (a copy of the jelly's asset, which the model
// then writes), with the jelly's springs.
void MatchPlainBody(reference::JellyBody& plain, Mesh& mesh, const Jellyfier& jelly) {
    // The mesh has to outlive the model's steps: UpdateVertices takes no mesh, yet the tests read
    // its results from this one. The springs are copied once, so a later change on the jelly would
    // have to be copied again.
    plain.GetVertices(mesh);
    plain.bounceSpeed = jelly.bounceSpeed;
    plain.stiffness = jelly.stiffness;
}

// One press on the jelly and the same press on its plain model, which takes the jelly's step time.
void PressBoth(Jellyfier& jelly, reference::JellyBody& plain, const Transform& slime, Vector3 point, const PressSet& p,
               float deltaTime) {
    jelly.ApplyPressureToPoint(point, p.pressure, p.targetElevation, p.follow, p.maxFollow, p.aoe, p.sum);
    // The tests press before they step, so deltaTime is still that of the frame before. StepTime
    // cuts it as the jelly does: after a 0.3 s frame the press counts with 0.1 s.
    plain.ApplyPressureToPoint(slime, point, p.pressure, p.targetElevation, p.follow, p.maxFollow, p.aoe, p.sum,
                               Jellyfier::StepTime(deltaTime));
}

// As a follow factor, infinity times the zeroed z component is NaN. The length is then NaN too,
// its comparison with maxFollow is false, and FollowPasses counts no vertex.
constexpr float kInf = std::numeric_limits<float>::infinity();

// The sets vary the aoe exponent (0, 1, 2, 3 and a fraction), the signs of elevation and follow,
// and a follow bound that is zero, small or out of reach. LargeSlimeExactness picks a set by its
// index, so inserting one before it changes that test.
const PressSet kPressSets[] = {
    {"Aoe0FollowOff", 1.5f, 0.2f, 0.0f, 0.0f, 0.0f, 0.5f},
    {"Aoe1Follow", 2.0f, 0.1f, 1.5f, 0.08f, 1.0f, 0.05f},
    {"Aoe2Follow", 3.0f, 0.15f, 2.0f, 0.1f, 2.0f, 0.2f},
    {"Aoe137Follow", 2.5f, -0.1f, 1.0f, 0.05f, 1.37f, 0.1f},
    {"Aoe3LibraryPower", 1.0f, 0.3f, -0.7f, 0.02f, 3.0f, 0.3f},
    {"FollowAlwaysWithinBound", 2.0f, 0.1f, 0.5f, 1e30f, 2.0f, 0.2f},
    {"FollowInfinite", 2.0f, 0.1f, kInf, 0.5f, 2.0f, 0.2f},
};

class JellyExactness : public test::SoftBodyTest,
                       public ::testing::WithParamInterface<std::tuple<PressSet, kernels::Isa>> {};

// How many vertices the follow term would reach in this press, counted on the plain model.
int FollowPasses(const reference::JellyBody& body, const Transform& t, Vector3 point, const PressSet& p) {
    // Works on the plain model's state before the press is applied. The point is brought into mesh
    // space first, because the vertex positions are kept there.
    int passes = 0;
    const Vector3 local = t.InverseTransformPoint(point);
    for (const reference::JellyVertex& v : body.jellyVertices) {
        const float r = (v.currentVertexPosition - local).Magnitude();
        const Vector3 d = v.GetCurrentDisplacement();
        // The displacement along z is left out. With d = (0.03, 0.04, z), follow 2 and r = 0.5 the
        // length is 0.05 * 2 / 0.5 = 0.2, which fails a bound of 0.1; at r = 2 it is 0.05 and
        // passes.
        passes += ((Vector3(d.x, d.y, 0.0f) * p.follow) / r).Magnitude() < p.maxFollow ? 1 : 0;
    }
    return passes;
}

TEST_P(JellyExactness, StepAndPressesMatchThePlainFormulaBitForBit) {
    const auto& [p, isa] = GetParam();
    // It needs a name: an unnamed temporary would be destroyed at the end of this statement,
    // before any kernel runs.
    ScopedIsa flavour(isa);
    auto mesh = SlimeMesh(6);  // 218 vertices: the vector loops end with a partial block
    // A copy of the rest shape, used at the end to show that the slime moved and that the shared
    // mesh did not.
    const std::vector<Vector3> asset = mesh->vertices;
    GameObject& object = MakeMeshObject("Slime", mesh, {0.3f, -0.2f, 0.5f});
    object.transform().localRotation = Quaternion::Euler(10.0f, 25.0f, -15.0f);
    // With a rotation and three different scales, world and mesh space disagree in direction and
    // length, so a press worked out in the wrong space shows up as different bits.
    object.transform().localScale = {1.2f, 0.9f, 1.1f};
    Jellyfier& jelly = object.AddComponent<Jellyfier>();
    jelly.bounceSpeed = 55.0f;
    jelly.stiffness = 18.0f;  // with the longest step, 0.1 s, the damping factor is -0.8
    Step(1, 1.0f / 60.0f);    // start-up: the rest shape is captured
    ASSERT_EQ(jelly.jellyVertices.size(), mesh->vertexCount());

    reference::JellyBody plain;
    Mesh plainMesh = *mesh;
    MatchPlainBody(plain, plainMesh, jelly);
    // The jelly's start-up frame counted as a step, so the plain body takes one as well and both
    // enter the loop after the same number of steps.
    plain.StepVertices(Jellyfier::StepTime(engine->time.deltaTime));

    reference::Scratch plainScratch;
    int passes = 0, pressedVertices = 0;
    // Declared outside the loop so that their storage is reused, and because pos must still hold
    // the last frame's positions for the check after it.
    std::vector<Vector3> pos, vel, plainPos, plainVel;
    for (int frame = 0; frame < 96; ++frame) {
        // Finger counts repeat every 4 frames and frame times every 6, so their pairs repeat every
        // 12. The 0.3 s frame, for example, comes with 3 presses in frame 3 and with 1 in frame 9.
        const int fingers = frame % 4;  // 0 to 3 presses a frame
        for (int finger = 0; finger < fingers; ++finger) {
            const Vector3 point = PressPoint(object.transform(), frame, finger);
            // With a bound of 0 no length can be below it, so counting would add nothing. The sum
            // over vertices is later held against pressedVertices, which grows by the whole vertex
            // count for each press.
            if (p.maxFollow > 0.0f) passes += FollowPasses(plain, object.transform(), point, p);
            pressedVertices += jelly.jellyVertices.size();
            PressBoth(jelly, plain, object.transform(), point, p, engine->time.deltaTime);
        }
        const float dt = kFrameTimes[frame % std::size(kFrameTimes)];
        StepFrame(dt);
        // The engine must pass the frame time on unchanged. If it clipped the 0.3 s frame itself,
        // the cut made by StepTime would no longer be tested.
        ASSERT_EQ(engine->time.deltaTime, dt);
        plain.StepVertices(Jellyfier::StepTime(engine->time.deltaTime));

        pos.clear();
        vel.clear();
        plainPos.clear();
        plainVel.clear();
        for (JellyVertex v : jelly.jellyVertices) {
            pos.push_back(v.currentVertexPosition);
            vel.push_back(v.currentVelocity);
        }
        for (const reference::JellyVertex& v : plain.jellyVertices) {
            plainPos.push_back(v.currentVertexPosition);
            plainVel.push_back(v.currentVelocity);
        }

        // Velocities are compared before positions, because positions are advanced by them: a
        // fault in the springs or presses is then reported where it starts. FirstBitDifference
        // gives -1 when nothing differs.
        ASSERT_EQ(FirstBitDifference(vel, plainVel), -1) << "velocity, frame " << frame;
        ASSERT_EQ(FirstBitDifference(pos, plainPos), -1) << "position, frame " << frame;
        ASSERT_EQ(FirstBitDifference(jelly.currentMeshVertices, plain.currentMeshVertices), -1) << "frame " << frame;
        // The step has two outputs to keep equal, the array currentMeshVertices and the vertices
        // of the mesh itself, and both are held against the same plain positions.
        ASSERT_EQ(FirstBitDifference(jelly.mesh->vertices, plain.currentMeshVertices), -1) << "frame " << frame;
        // The mesh's normals and tangents: the plain walk over the plain positions.
        plainMesh.SetVertices(plain.currentMeshVertices);
        // StepVertices moves just the plain body's own arrays, so the test puts the positions into
        // plainMesh and has the shading made here. UpdateVertices, used for the large slimes,
        // leaves all of this in the mesh.
        reference::RecalculateNormals(plainMesh, plainScratch);
        reference::RecalculateTangents(plainMesh, plainScratch);
        ASSERT_EQ(FirstBitDifference(jelly.mesh->normals, plainMesh.normals), -1) << "normal, frame " << frame;
        // Must come before the memcmp, which reads as many bytes from the jelly's tangents as
        // plainMesh has.
        ASSERT_EQ(jelly.mesh->tangents.size(), plainMesh.tangents.size());
        ASSERT_EQ(std::memcmp(jelly.mesh->tangents.data(), plainMesh.tangents.data(),
                              plainMesh.tangents.size() * sizeof(Vector4)),
                  0)
            << "tangent, frame " << frame;
    }
    // The run deformed the slime (its own mesh, not the shared asset), and where the follow term
    // is on it both passed and failed.
    EXPECT_NE(FirstBitDifference(pos, asset), -1);
    // The asset can be shared by several objects, as in LargeSlimeExactness, so a jelly writing to
    // it would deform the others' rest shape.
    EXPECT_EQ(FirstBitDifference(mesh->vertices, asset), -1);
    // Leaves out the sets that cannot give a mixed result: an infinite follow passes for no
    // vertex, and a bound of 1e30 is practically never exceeded.
    if (p.maxFollow > 0.0f && std::isfinite(p.follow) && p.maxFollow < 1.0f) {
        EXPECT_GT(passes, 0);
        EXPECT_LT(passes, pressedVertices);
    }
}

std::string FlavourName(kernels::Isa isa) { return std::string(kernels::IsaName(isa)); }

INSTANTIATE_TEST_SUITE_P(PressSetsAndFlavours, JellyExactness,
                         ::testing::Combine(::testing::ValuesIn(kPressSets), ::testing::ValuesIn(SupportedIsas())),
                         [](const auto& paramInfo) {
                             // Joins set and flavour, as in "Aoe2Follow_" and the flavour's name.
                             // googletest refuses duplicate names, so both parts are needed to
                             // tell the combinations apart.
                             return std::string(std::get<0>(paramInfo.param).name) + "_" +
                                    FlavourName(std::get<1>(paramInfo.param));
                         });

// =============================================================================================
// Deformer
// =============================================================================================

class DeformerExactness : public test::SoftBodyTest, public ::testing::WithParamInterface<kernels::Isa> {};

// Runs the component and its plain model side by side. Each frame sets the mouse state, applies
// the same presses to both, lets the engine step the component and then steps the model by hand.
TEST_P(DeformerExactness, StepAndPressesMatchThePlainFormulaBitForBit) {
    ScopedIsa flavour(GetParam());
    auto mesh = SlimeMesh(6);
    GameObject& object = MakeMeshObject("Deformer", mesh, {-0.4f, 0.1f, 0.2f});
    object.transform().localRotation = Quaternion::Euler(-20.0f, 40.0f, 5.0f);
    object.transform().localScale = {1.7f, 0.8f, 1.3f};
    MeshDeformer& deformer = object.AddComponent<MeshDeformer>();
    deformer.springForce = 35.0f;
    deformer.dampingDown = 9.0f;
    deformer.dampingUp = 2.5f;
    Step(1, 1.0f / 60.0f);

    reference::DeformerBody plain;
    Mesh plainMesh = *mesh;
    plain.Start(plainMesh);
    plain.springForce = deformer.springForce;
    plain.dampingDown = deformer.dampingDown;
    plain.dampingUp = deformer.dampingUp;
    // The step takes its scale from x alone, here 1.7. As y and z differ from it, a step that used
    // another axis would give other bits.
    plain.StepVertices(object.transform().localScale.x, MeshDeformer::mouseDown, engine->time.deltaTime);

    for (int frame = 0; frame < 96; ++frame) {
        // Switches every 7 frames: up in frames 0 to 6, down in 7 to 13, and so on. The two
        // damping values differ, so using the wrong one shows. It is set before the presses and
        // the step so that both bodies see the same state.
        MeshDeformer::mouseDown = (frame / 7) % 2 == 1;
        for (int finger = 0; finger < frame % 3; ++finger) {
            const Vector3 point = PressPoint(object.transform(), frame, finger);
            const float force = 10.0f + static_cast<float>(finger);
            deformer.AddDeformingForce(point, force);
            // The frame time goes in uncut, unlike the jelly's, which passes through StepTime; the
            // 0.3 s frame counts in full here.
            plain.AddDeformingForce(object.transform(), point, force, engine->time.deltaTime);
        }
        StepFrame(kFrameTimes[frame % std::size(kFrameTimes)]);
        plain.StepVertices(object.transform().localScale.x, MeshDeformer::mouseDown, engine->time.deltaTime);
        // The component keeps its vectors as separate columns, so they are gathered into Vector3
        // order before being compared with the plain array.
        ASSERT_EQ(FirstBitDifference(deformer.vertexVelocities.ToVectors(), plain.vertexVelocities), -1)
            << "frame " << frame;
        ASSERT_EQ(FirstBitDifference(deformer.displacedVertices.ToVectors(), plain.displacedVertices), -1)
            << "frame " << frame;
        ASSERT_EQ(FirstBitDifference(deformer.deformingMesh->vertices, plain.displacedVertices), -1);
    }
    // Guards against an empty success: two bodies that never moved would also agree bit for bit.
    EXPECT_NE(FirstBitDifference(deformer.displacedVertices.ToVectors(), deformer.originalVertices.ToVectors()), -1);
}

// A vertex within 1e-5 of the press point (after scaling) is not pushed; its neighbours are.
TEST_P(DeformerExactness, VertexAtThePressPointGetsNoPush) {
    ScopedIsa flavour(GetParam());
    reference::DeformerBody plain;
    Mesh mesh = *SlimeMesh(5);
    plain.Start(mesh);
    Vector3Columns displaced(plain.displacedVertices), original(plain.originalVertices), velocity;
    // The velocities need their full length before the state below takes their columns, because
    // the kernel adds to them in place.
    velocity.AssignZero(mesh.vertices.size());
    const kernels::DeformerState state{displaced.columns(), velocity.columns(), std::as_const(original).columns(),
                                       static_cast<int>(displaced.size())};
    // The velocities are not cleared between the scales, in the kernel's columns or in the plain
    // body, so each round adds to the last. A negative scale is included.
    for (const float scale : {1.0f, 2.0f, -0.5f}) {
        plain.uniformScale = scale;
        // No step runs in this test, so vertex 17 stays where it is and the press point coincides
        // with it in all three rounds.
        const Vector3 point = plain.displacedVertices[17];
        kernels::DeformerPressVertices(state, point, 10.0f, scale, 1.0f / 60.0f);
        for (int i = 0; i < static_cast<int>(mesh.vertices.size()); ++i)
            plain.AddForceToVertex(i, point, 10.0f, 1.0f / 60.0f);
        const std::vector<Vector3> v = velocity.ToVectors();
        ASSERT_EQ(FirstBitDifference(v, plain.vertexVelocities), -1) << "scale " << scale;
        // As pushes add up over the rounds, a zero here means that none of the scales so far has
        // moved the vertex.
        EXPECT_EQ(v[17], Vector3{});
        // In blocks of four or eight counted from 0, vertices 17 and 18 share a block, so the
        // exception has to hold for one element and not for the whole block.
        EXPECT_NE(v[18], Vector3{});
    }
}

INSTANTIATE_TEST_SUITE_P(Flavours, DeformerExactness, ::testing::ValuesIn(SupportedIsas()),
                         [](const auto& paramInfo) { return FlavourName(paramInfo.param); });

// =============================================================================================
// A large slime: its normals run as vector loops, and its positions are written piece by piece
// while the normals (and tangents) are made
// =============================================================================================

class LargeSlimeExactness : public test::SoftBodyTest, public ::testing::WithParamInterface<kernels::Isa> {};

template <class T>
bool SameBits(const std::vector<T>& a, const std::vector<T>& b) {
    // The sizes are compared first because memcmp reads a.size() elements from both. Comparing
    // bytes tells 0.0 from -0.0, and it suits element types without padding, such as a vector of
    // floats.
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0;
}

TEST_P(LargeSlimeExactness, JellyAndDeformerMeshesMatchThePlainBodies) {
    ScopedIsa flavour(GetParam());
    auto asset = SlimeMesh(24);  // 3 458 vertices in rows of 25
    GameObject& slime = MakeMeshObject("Slime", asset, {0.3f, -0.2f, 0.5f});
    GameObject& ball = MakeMeshObject("Deformer", asset, {-0.4f, 0.1f, 0.2f});
    Jellyfier& jelly = slime.AddComponent<Jellyfier>();
    jelly.bounceSpeed = 55.0f;
    jelly.stiffness = 6.0f;
    MeshDeformer& deformer = ball.AddComponent<MeshDeformer>();
    Step(1, 1.0f / 60.0f);
    // If fewer vertices lay in runs, the normals would mostly bypass the vector loops and the test
    // would pass without covering them.
    ASSERT_GT(jelly.mesh->shadingCoverage().verticesInRuns, jelly.mesh->vertexCount() / 2);

    Mesh plainSlime = *asset, plainBall = *asset;
    reference::JellyBody plainJelly;
    MatchPlainBody(plainJelly, plainSlime, jelly);
    // Unlike StepVertices, this also brings the positions, normals, tangents and bounds of
    // plainSlime up to date, which the checks below read from it.
    plainJelly.UpdateVertices(Jellyfier::StepTime(engine->time.deltaTime));
    reference::DeformerBody plainDeformer;
    plainDeformer.Start(plainBall);
    plainDeformer.Update(ball.transform(), MeshDeformer::mouseDown, engine->time.deltaTime);

    const PressSet& p = kPressSets[2];
    for (int frame = 0; frame < 8; ++frame) {
        const float dt = kFrameTimes[frame % std::size(kFrameTimes)];
        // Each object gets the point through its own transform, so the same local spot is pressed
        // on both although they stand in different places.
        const Vector3 onSlime = PressPoint(slime.transform(), frame, 0),
                      onBall = PressPoint(ball.transform(), frame, 0);
        PressBoth(jelly, plainJelly, slime.transform(), onSlime, p, engine->time.deltaTime);
        deformer.AddDeformingForce(onBall, 10.0f);
        plainDeformer.AddDeformingForce(ball.transform(), onBall, 10.0f, engine->time.deltaTime);
        StepFrame(dt);
        plainJelly.UpdateVertices(Jellyfier::StepTime(dt));
        plainDeformer.Update(ball.transform(), MeshDeformer::mouseDown, dt);

        ASSERT_EQ(FirstBitDifference(jelly.currentMeshVertices, plainJelly.currentMeshVertices), -1)
            << "frame " << frame;
        ASSERT_EQ(FirstBitDifference(jelly.mesh->vertices, plainSlime.vertices), -1) << "frame " << frame;
        ASSERT_EQ(FirstBitDifference(jelly.mesh->normals, plainSlime.normals), -1) << "frame " << frame;
        ASSERT_TRUE(SameBits(jelly.mesh->tangents, plainSlime.tangents)) << "frame " << frame;
        ASSERT_EQ(jelly.mesh->bounds.center, plainSlime.bounds.center);
        ASSERT_EQ(jelly.mesh->bounds.extents, plainSlime.bounds.extents);
        ASSERT_EQ(FirstBitDifference(deformer.displacedVertices.ToVectors(), plainDeformer.displacedVertices), -1)
            << "frame " << frame;
        ASSERT_EQ(FirstBitDifference(deformer.deformingMesh->vertices, plainBall.vertices), -1) << "frame " << frame;
        ASSERT_EQ(FirstBitDifference(deformer.deformingMesh->normals, plainBall.normals), -1) << "frame " << frame;
    }
    EXPECT_NE(FirstBitDifference(jelly.mesh->vertices, asset->vertices), -1);
    EXPECT_NE(FirstBitDifference(deformer.deformingMesh->normals, asset->normals), -1);
}

// Many fingers in one frame, with every press set among them: more presses than the jelly keeps
// waiting at once, over pieces and tiles of vertices that do not end on a vector block. Reading
// the vertices between presses and step must see them applied.
TEST_P(LargeSlimeExactness, ManyPressesInOneFrameMatchPressingOneAfterAnother) {
    ScopedIsa flavour(GetParam());
    auto asset = SlimeMesh(24);
    GameObject& slime = MakeMeshObject("Slime", asset, {0.3f, -0.2f, 0.5f});
    Jellyfier& jelly = slime.AddComponent<Jellyfier>();
    jelly.bounceSpeed = 55.0f;
    jelly.stiffness = 6.0f;
    Step(1, 1.0f / 60.0f);

    Mesh plainSlime = *asset;
    reference::JellyBody plainJelly;
    MatchPlainBody(plainJelly, plainSlime, jelly);
    plainJelly.UpdateVertices(Jellyfier::StepTime(engine->time.deltaTime));

    std::vector<Vector3> vel, plainVel;
    // Reading jellyVertices makes the jelly apply the presses it still holds, so calling this
    // before the step changes the path taken, though it must not change the result.
    const auto velocitiesMatch = [&] {
        vel.clear();
        plainVel.clear();
        for (JellyVertex v : jelly.jellyVertices) vel.push_back(v.currentVelocity);
        for (const reference::JellyVertex& v : plainJelly.jellyVertices) plainVel.push_back(v.currentVelocity);
        return FirstBitDifference(vel, plainVel) == -1;
    };
    for (int frame = 0; frame < 6; ++frame) {
        int finger = 0;
        for (int round = 0; round < 3; ++round) {
            for (const PressSet& p : kPressSets) {
                // The finger number keeps counting through the rounds, so the 3 * 7 = 21 presses
                // of a frame, numbered 0 to 20, fall on different points.
                const Vector3 point = PressPoint(slime.transform(), frame, finger++);
                PressBoth(jelly, plainJelly, slime.transform(), point, p, engine->time.deltaTime);
            }
        }
        // Keeps the test meaningful if the capacity or the list of sets changes: at or below the
        // capacity the batch would never overflow within a frame.
        ASSERT_GT(finger, kernels::JellyPressBatch::kCapacity);
        // Odd frames have their presses applied by this read, while even frames leave the last
        // ones waiting for the step, so both ways are covered.
        if (frame % 2 == 1) {
            ASSERT_TRUE(velocitiesMatch()) << "before the step, frame " << frame;
        }
        const float dt = kFrameTimes[frame % std::size(kFrameTimes)];
        StepFrame(dt);
        plainJelly.UpdateVertices(Jellyfier::StepTime(dt));
        ASSERT_TRUE(velocitiesMatch()) << "after the step, frame " << frame;
        ASSERT_EQ(FirstBitDifference(jelly.mesh->vertices, plainSlime.vertices), -1) << "frame " << frame;
        ASSERT_EQ(FirstBitDifference(jelly.mesh->normals, plainSlime.normals), -1) << "frame " << frame;
        ASSERT_TRUE(SameBits(jelly.mesh->tangents, plainSlime.tangents)) << "frame " << frame;
    }
    EXPECT_NE(FirstBitDifference(jelly.mesh->vertices, asset->vertices), -1);
}

INSTANTIATE_TEST_SUITE_P(Flavours, LargeSlimeExactness, ::testing::ValuesIn(SupportedIsas()),
                         [](const auto& paramInfo) { return FlavourName(paramInfo.param); });

// A slime above the size at which the mesh spreads the presses and step over the job pool: with
// 1, 2 and 5 threads (different pieces) its mesh keeps the bits of the plain body, frame by frame,
// under mixed presses (among them one that takes the plain loop).
class JellyThreadsExactness : public test::SoftBodyTest {
protected:
    // The pool is shared by the whole process. Restoring it in the destructor also works when an
    // ASSERT leaves the test early, so later tests do not inherit the thread count.
    ~JellyThreadsExactness() override { JobPool::SetSharedThreads(JobPool::DefaultThreads()); }
};

TEST_F(JellyThreadsExactness, LargeSlimeGivesThePlainBitsForEveryThreadCount) {
    auto asset = SlimeMesh(64);
    // Below this size the work would stay on one thread and the loop over thread counts would
    // prove nothing.
    ASSERT_GE(asset->vertexCount(), MeshShading::kThreadedVertices);
    for (const int threads : {1, 2, 5}) {
        JobPool::SetSharedThreads(threads);
        ASSERT_EQ(JobPool::Shared().threads(), threads);
        GameObject& slime = MakeMeshObject("Slime" + std::to_string(threads), asset, {0.3f, -0.2f, 0.5f});
        Jellyfier& jelly = slime.AddComponent<Jellyfier>();
        jelly.bounceSpeed = 55.0f;
        jelly.stiffness = 6.0f;
        Step(1, 1.0f / 60.0f);

        // A new slime and a new plain body start from the untouched asset for each thread count,
        // so no state carries over from the run before.
        Mesh plainSlime = *asset;
        reference::JellyBody plainJelly;
        MatchPlainBody(plainJelly, plainSlime, jelly);
        plainJelly.UpdateVertices(Jellyfier::StepTime(engine->time.deltaTime));
        for (int frame = 0; frame < 5; ++frame) {
            for (int finger = 0; finger < 3; ++finger) {
                // Mixes the sets within a frame: frame 0 takes 0, 2 and 4, frame 4 takes 4, 6 and
                // 1. Over the five frames all seven are used.
                const PressSet& p = kPressSets[static_cast<size_t>(frame + 2 * finger) % std::size(kPressSets)];
                const Vector3 point = PressPoint(slime.transform(), frame, finger);
                PressBoth(jelly, plainJelly, slime.transform(), point, p, engine->time.deltaTime);
            }
            const float dt = kFrameTimes[frame % std::size(kFrameTimes)];
            StepFrame(dt);
            plainJelly.UpdateVertices(Jellyfier::StepTime(dt));
            ASSERT_EQ(FirstBitDifference(jelly.mesh->vertices, plainSlime.vertices), -1)
                << threads << " threads, frame " << frame;
            ASSERT_EQ(FirstBitDifference(jelly.mesh->normals, plainSlime.normals), -1)
                << threads << " threads, frame " << frame;
            ASSERT_TRUE(SameBits(jelly.mesh->tangents, plainSlime.tangents)) << threads << " threads, frame " << frame;
            ASSERT_EQ(jelly.mesh->bounds.center, plainSlime.bounds.center) << threads << " threads";
            ASSERT_EQ(jelly.mesh->bounds.extents, plainSlime.bounds.extents) << threads << " threads";
        }
        EXPECT_NE(FirstBitDifference(jelly.mesh->vertices, asset->vertices), -1);
        // The engine keeps the object after its round, so it is switched off to stay out of the
        // steps made for the next thread count.
        slime.SetActive(false);
    }
}

// =============================================================================================
// Ripple
// =============================================================================================

struct GridCase {
    const char* name;
    int cols, rows;
    bool obstructions;
};

void PrintTo(const GridCase& g, std::ostream* os) { *os << g.name; }

// Widths 13 and 37 leave a remainder of 5 after blocks of eight, and 64 leaves none, so rows are
// covered with and without a partial block.
const GridCase kGrids[] = {
    {"Grid13x11", 13, 11, false},
    {"Grid37x20Obstructed", 37, 20, true},
    {"Grid64x9", 64, 9, false},
};

class RippleExactness : public test::SoftBodyTest,
                        public ::testing::WithParamInterface<std::tuple<GridCase, kernels::Isa>> {};

TEST_P(RippleExactness, WavesAndDisplacementMatchThePlainFormulaBitForBit) {
    const auto& [g, isa] = GetParam();
    ScopedIsa flavour(isa);
    GameObject& object = MakeMeshObject("Ripple", MakeRipplePlaneMesh(23, 17, 4.0f, 3.0f));
    ModifyObject& host = object.AddComponent<ModifyObject>();
    MeldDynamicRipple& ripple = object.AddComponent<MeldDynamicRipple>();
    ripple.cols = g.cols;
    ripple.rows = g.rows;
    // Drops made by the component on its own would not reach the plain model; with none, both see
    // just the disturbances made below.
    ripple.DropsPerSec = 0.0f;
    ripple.damping = 0.98f;
    ripple.scale = 0.3f;
    ripple.Obstructions = g.obstructions;
    if (g.obstructions) {
        // The texture has one pixel for each grid cell, and its red and green values vary with x
        // and y in periods of 5 and 3.
        auto map = std::make_shared<Texture2D>(g.cols, g.rows, TextureFormat::RGBA32, false);
        for (int y = 0; y < g.rows; ++y)
            for (int x = 0; x < g.cols; ++x) map->SetPixel(x, y, Color{(x % 5) / 4.0f, (y % 3) / 2.0f, 0.5f, 1.0f});
        ripple.obTexture = map;
    }
    Step();  // builds the grid
    ASSERT_TRUE(host.isSetUp());

    reference::RippleSurface plain;
    plain.cols = g.cols;
    plain.rows = g.rows;
    plain.damping = ripple.damping;
    plain.speed = ripple.speed;
    plain.inputdamp = ripple.inputdamp;
    plain.InputForce = ripple.InputForce;
    plain.scale = ripple.scale;
    plain.Obstructions = ripple.Obstructions;
    plain.Setup(host.verts, host.bbox);
    // Taken over after Setup, so that Setup cannot replace them. They are copied and not compared,
    // so this test checks how blockers act on the waves, not how they are read from the texture.
    plain.blockers = ripple.blockers;  // read from the texture by the component
    ASSERT_EQ(ripple.vertexIndices, plain.vertexIndices);
    ASSERT_EQ(ripple.vertcomponent, plain.vertcomponent);

    std::vector<Vector3> plainOut(host.verts.size());
    for (int frame = 0; frame < 80; ++frame) {
        if (frame % 17 == 2) {
            ripple.splashAtPoint(g.cols / 2, g.rows / 2, 1.0f);
            plain.splashAtPoint(g.cols / 2, g.rows / 2, 1.0f);
        }
        // The line's ends lie between cells and inside the grid. On the 13 by 11 grid, frame 1
        // draws from (2.3, 2.7) to (10.8, 8.4).
        if (frame % 5 == 1) {
            const float x0 = 1.3f + static_cast<float>(frame % 7), y0 = 2.7f;
            const float x1 = static_cast<float>(g.cols) - 2.2f, y1 = static_cast<float>(g.rows) - 2.6f;
            ripple.Line(x0, y0, x1, y1);
            plain.Line(x0, y0, x1, y1);
            ripple.wakeAtPointAdd1(3.0f, 4.0f, -0.1f);
            plain.wakeAtPointAdd1(3.0f, 4.0f, -0.1f);
        }
        Step();
        // The component does both parts within Step. The plain model has to advance its waves
        // first and then displace the vertices from the new state, reading the undeformed
        // host.verts each time so that displacement does not pile up.
        plain.LateStep();
        plain.Modify(host.verts, plainOut);
        // Checked from cause to effect: the input, the two wave buffers, then the vertices made
        // from them, so the first failure names the stage that went wrong.
        ASSERT_EQ(FirstBitDifference(ripple.input, plain.input), -1) << "frame " << frame;
        ASSERT_EQ(FirstBitDifference(ripple.buffer1, plain.buffer1), -1) << "frame " << frame;
        ASSERT_EQ(FirstBitDifference(ripple.buffer2, plain.buffer2), -1) << "frame " << frame;
        ASSERT_EQ(FirstBitDifference(host.mesh->vertices, plainOut), -1) << "frame " << frame;
        // The bounds the ripple hands over are those the mesh would find itself.
        Mesh plainMesh(*host.mesh);
        // Done on a copy, since recalculating on host.mesh would overwrite the very bounds under
        // test.
        plainMesh.RecalculateBounds();
        const Vector3 got[] = {host.mesh->bounds.center, host.mesh->bounds.extents};
        const Vector3 want[] = {plainMesh.bounds.center, plainMesh.bounds.extents};
        ASSERT_EQ(FirstBitDifference(got, want), -1) << "frame " << frame;
    }
    EXPECT_NE(FirstBitDifference(host.mesh->vertices, host.verts), -1) << "the surface moved";
}

INSTANTIATE_TEST_SUITE_P(GridsAndFlavours, RippleExactness,
                         ::testing::Combine(::testing::ValuesIn(kGrids), ::testing::ValuesIn(SupportedIsas())),
                         [](const auto& paramInfo) {
                             return std::string(std::get<0>(paramInfo.param).name) + "_" +
                                    FlavourName(std::get<1>(paramInfo.param));
                         });

}  // namespace
}  // namespace squish
