// The soft bodies on the shared job pool: a slime large enough for its loops to be cut into
// pieces gives, on 1, 2 and 5 threads, the bits of the plain per-vertex bodies of testkit/ (its
// positions, velocities, and its mesh's normals, tangents and bounds), frame after frame.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "platform/mesh.h"
#include "simulation/jellyfier.h"
#include "simulation/mesh_deformer.h"
#include "simulation/spring_body.h"
#include "testkit/deformer_reference.h"
#include "testkit/jelly_reference.h"
#include "tests/simulation/soft_body_fixture.h"
#include "tests/support/scoped_threads.h"

namespace squish {
namespace {

using test::FirstBitDifference;

// Runs a Jellyfier and a MeshDeformer under a set thread count beside the plain bodies of
// reference::, feeds both sides the same presses, mouse flag and frame times, and compares their
// state bit for bit after each frame. Every step builds on the state the last one left, so presses
// must reach both sides in the same order and before the step. The last test takes the splitting
// helper alone and counts how often each vertex is visited.
template <class T>
bool SameBits(const std::vector<T>& a, const std::vector<T>& b) {
    // The size check comes first, so memcmp never reads past the shorter array. Comparing bytes
    // tells 0.0 from -0.0 and lets equal NaNs match, which == on floats would not.
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0;
}

// A world point near the slime's front, different every frame and finger.
Vector3 PressPoint(const Transform& slime, int frame, int finger) {
    // Built from frame and finger alone, so every thread count gets the same presses. In local
    // space the radius stays within 0.1 to 0.4 and z within -0.55 to -0.35, around the front of a
    // sphere of radius 0.5.
    const float a = 0.7f * static_cast<float>(frame) + 2.1f * static_cast<float>(finger);
    const float r = 0.1f + 0.3f * std::fabs(std::sin(0.37f * static_cast<float>(frame + finger)));
    return slime.TransformPoint({r * std::cos(a), r * std::sin(a), -0.45f + 0.1f * std::cos(a * 1.3f)});
}

constexpr float kFrameTimes[] = {1.0f / 60.0f, 1.0f / 30.0f, 1.0f / 120.0f, 1.0f / 45.0f};

class SoftBodyThreads : public test::SoftBodyTest, public ::testing::WithParamInterface<int> {};

TEST_P(SoftBodyThreads, JellyAndDeformerGiveThePlainBitsOnAnyNumberOfThreads) {
    test::ScopedThreads threads(GetParam());
    auto asset = SlimeMesh(40);  // 9 602 vertices: the loops are cut into pieces
    ASSERT_GE(asset->vertexCount(), spring_body::kThreadedVertices);
    ASSERT_GE(asset->vertexCount(), MeshShading::kThreadedVertices);
    GameObject& slime = MakeMeshObject("Slime", asset, {0.3f, -0.2f, 0.5f});
    GameObject& ball = MakeMeshObject("Deformer", asset, {-0.4f, 0.1f, 0.2f});
    ball.transform().localScale = {1.3f, 0.9f, 1.1f};
    Jellyfier& jelly = slime.AddComponent<Jellyfier>();
    jelly.bounceSpeed = 55.0f;
    jelly.stiffness = 6.0f;
    MeshDeformer& deformer = ball.AddComponent<MeshDeformer>();
    deformer.dampingDown = 9.0f;
    deformer.dampingUp = 2.5f;
    // The components start and take their first step here. The plain bodies below repeat that one
    // step by hand with the same deltaTime, so both sides enter the loop in the same state.
    Step(1, 1.0f / 60.0f);

    // Copies, so the plain bodies deform meshes of their own and the asset keeps its rest shape
    // for the last two checks.
    Mesh plainSlime = *asset, plainBall = *asset;
    reference::JellyBody plainJelly;
    plainJelly.GetVertices(plainSlime);
    plainJelly.bounceSpeed = jelly.bounceSpeed;
    plainJelly.stiffness = jelly.stiffness;
    plainJelly.UpdateVertices(engine->time.deltaTime);
    reference::DeformerBody plainDeformer;
    plainDeformer.Start(plainBall);
    plainDeformer.dampingDown = deformer.dampingDown;
    plainDeformer.dampingUp = deformer.dampingUp;
    plainDeformer.Update(ball.transform(), MeshDeformer::mouseDown, engine->time.deltaTime);

    for (int frame = 0; frame < 8; ++frame) {
        SCOPED_TRACE(testing::Message() << "frame " << frame);
        MeshDeformer::mouseDown = frame >= 4;
        // Four frame times over eight frames: each is used twice, once with the mouse up (frames 0
        // to 3) and once with it down (4 to 7).
        const float dt = kFrameTimes[frame % std::size(kFrameTimes)];
        // Ten fingers on the jelly, three on the deformer.
        for (int finger = 0; finger < 10; ++finger) {
            const Vector3 point = PressPoint(slime.transform(), frame, finger);
            jelly.ApplyPressureToPoint(point, 2.0f, 0.1f, 1.5f, 0.08f, 1.0f, 0.05f);
            // A press comes before the step, so engine->time.deltaTime is still the previous
            // frame's: in frame 1 it is 1/60 while dt is 1/30. Passing dt here would part the two
            // sides.
            plainJelly.ApplyPressureToPoint(slime.transform(), point, 2.0f, 0.1f, 1.5f, 0.08f, 1.0f, 0.05f,
                                            engine->time.deltaTime);
        }
        for (int finger = 0; finger < 3; ++finger) {
            const Vector3 point = PressPoint(ball.transform(), frame, finger);
            deformer.AddDeformingForce(point, 10.0f + static_cast<float>(finger));
            plainDeformer.AddDeformingForce(ball.transform(), point, 10.0f + static_cast<float>(finger),
                                            engine->time.deltaTime);
        }
        StepFrame(dt);
        plainJelly.UpdateVertices(dt);
        plainDeformer.Update(ball.transform(), MeshDeformer::mouseDown, dt);

        ASSERT_EQ(FirstBitDifference(jelly.mesh->vertices, plainSlime.vertices), -1);
        ASSERT_EQ(FirstBitDifference(jelly.mesh->normals, plainSlime.normals), -1);
        ASSERT_TRUE(SameBits(jelly.mesh->tangents, plainSlime.tangents));
        ASSERT_EQ(std::memcmp(&jelly.mesh->bounds, &plainSlime.bounds, sizeof(Bounds)), 0);
        ASSERT_EQ(FirstBitDifference(deformer.vertexVelocities.ToVectors(), plainDeformer.vertexVelocities), -1);
        ASSERT_EQ(FirstBitDifference(deformer.displacedVertices.ToVectors(), plainDeformer.displacedVertices), -1);
        ASSERT_EQ(FirstBitDifference(deformer.deformingMesh->vertices, plainBall.vertices), -1);
        ASSERT_EQ(FirstBitDifference(deformer.deformingMesh->normals, plainBall.normals), -1);
    }
    // Guards against an empty pass: two bodies that never moved would also agree bit for bit.
    EXPECT_NE(FirstBitDifference(jelly.mesh->vertices, asset->vertices), -1);
    EXPECT_NE(FirstBitDifference(deformer.deformingMesh->vertices, asset->vertices), -1);
}

INSTANTIATE_TEST_SUITE_P(Threads, SoftBodyThreads, ::testing::ValuesIn(test::kThreadCounts),
                         [](const auto& paramInfo) { return std::to_string(paramInfo.param) + "Threads"; });

// ForEachPiece hands every vertex to exactly one call, and keeps a small body on the caller in one.
TEST(SpringBodyPieces, EveryVertexOnceAndSmallBodiesInOnePiece) {
    test::ScopedThreads threads(5);
    for (const int count : {0, 1, spring_body::kThreadedVertices - 1, spring_body::kThreadedVertices, 50001}) {
        SCOPED_TRACE(testing::Message() << count << " vertices");
        std::vector<std::atomic<int>> seen(static_cast<size_t>(count));
        std::atomic<int> calls{0};
        // Pieces may run at the same time on several threads, so both counters are atomic. They
        // are read only after ForEachPiece has returned.
        spring_body::ForEachPiece(count, [&](int begin, int end) {
            ++calls;
            for (int i = begin; i < end; ++i) ++seen[static_cast<size_t>(i)];
        });
        for (int i = 0; i < count; ++i) ASSERT_EQ(seen[static_cast<size_t>(i)].load(), 1) << "vertex " << i;
        // The counts straddle the threshold: one vertex below it must stay in one call, the
        // threshold itself must be split, and zero vertices must give no call.
        if (count < spring_body::kThreadedVertices)
            EXPECT_EQ(calls.load(), count > 0 ? 1 : 0);
        else
            EXPECT_GT(calls.load(), 1);
    }
}

}  // namespace
}  // namespace squish
