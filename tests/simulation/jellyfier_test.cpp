// The jelly soft body's behaviour: settling, presses adding up, the press at the point itself,
// contacts, time scale 0, the per-vertex view, and a slime without a mesh.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "simulation/jellyfier.h"
#include "tests/simulation/soft_body_fixture.h"

namespace squish {
namespace {

using test::FirstBitDifference;

class JellyfierTest : public test::SoftBodyTest {
protected:
    Jellyfier& MakeJelly(const char* name, Vector3 position = {}) {
        GameObject& object = MakeMeshObject(name, SlimeMesh(), position);
        Jellyfier& jelly = object.AddComponent<Jellyfier>();
        jelly.bounceSpeed = 60.0f;
        jelly.stiffness = 6.0f;
        return jelly;
    }
    static std::vector<Vector3> Positions(const Jellyfier& j) {
        std::vector<Vector3> out;
        for (JellyVertex v : j.jellyVertices) out.push_back(v.currentVertexPosition);
        return out;
    }
    static std::vector<Vector3> Velocities(const Jellyfier& j) {
        std::vector<Vector3> out;
        for (JellyVertex v : j.jellyVertices) out.push_back(v.currentVelocity);
        return out;
    }
    static float MaxDisplacement(const Jellyfier& j) {
        float most = 0.0f;
        for (JellyVertex v : j.jellyVertices) most = std::fmax(most, v.GetCurrentDisplacement().Magnitude());
        return most;
    }
    static void Press(Jellyfier& j, Vector3 point, float aoe = 2.0f) {
        j.ApplyPressureToPoint(point, 2.0f, 0.1f, 0.0f, 0.0f, aoe, 0.2f);
    }
};

TEST_F(JellyfierTest, ReleasedSlimeSettlesBackToRest) {
    Jellyfier& jelly = MakeJelly("Slime");
    Step();
    for (int frame = 0; frame < 10; ++frame) {
        Press(jelly, {0.1f, 0.0f, -0.5f});
        Step();
    }
    EXPECT_GT(MaxDisplacement(jelly), 0.01f) << "the presses dented the slime";
    Step(600);  // ten seconds without a press
    EXPECT_LT(MaxDisplacement(jelly), 1e-5f);
    for (const Vector3& v : Velocities(jelly)) ASSERT_LT(v.Magnitude(), 1e-4f);
}

// Frames far longer than a 60 Hz one (a slow phone, a stall) must not make the explicit springs
// grow: the slime dents and settles as it does at 60 Hz, only in fewer, longer frames.
TEST_F(JellyfierTest, LongFramesDentAndSettleWithoutGrowing) {
    for (const float dt : {1.0f / 60.0f, 0.15f, 0.25f, 1.0f / 3.0f}) {
        SCOPED_TRACE(testing::Message() << "frames of " << dt << " s");
        engine->time.maximumDeltaTime = 1.0f / 3.0f;
        Jellyfier& jelly = MakeJelly(("Slime " + std::to_string(dt)).c_str());
        Step(1, dt);
        float most = 0.0f;
        for (int frame = 0; frame < 20; ++frame) {
            Press(jelly, {0.1f, 0.0f, -0.5f});
            Step(1, dt);
            most = std::fmax(most, MaxDisplacement(jelly));
        }
        EXPECT_GT(most, 0.01f) << "the presses dented the slime";
        EXPECT_LT(most, 1.0f) << "a dent is a fraction of the slime's size";
        Step(300, dt);
        EXPECT_LT(MaxDisplacement(jelly), 1e-3f) << "and it settles back";
        engine->Destroy(jelly.gameObject());
        Step(1, dt);
    }
}

TEST_F(JellyfierTest, UnpressedSlimeKeepsItsRestShapeExactly) {
    Jellyfier& jelly = MakeJelly("Slime");
    const std::vector<Vector3> rest = jelly.gameObject().GetComponent<MeshFilter>()->sharedMesh->vertices;
    Step(120);
    EXPECT_EQ(FirstBitDifference(jelly.mesh->vertices, rest), -1);
    EXPECT_EQ(FirstBitDifference(Positions(jelly), rest), -1);
    EXPECT_GT(jelly.mesh->version(), 120u) << "the mesh is rewritten every frame";
}

TEST_F(JellyfierTest, PressesInOneFrameAddUp) {
    // Three identical slimes in one place: one pressed at two points in a frame, the others at
    // one point each. From rest, the first one's velocity change is the sum of the others'.
    Jellyfier& both = MakeJelly("Both");
    Jellyfier& first = MakeJelly("First");
    Jellyfier& second = MakeJelly("Second");
    Step();
    const Vector3 a{0.2f, 0.1f, -0.45f}, b{-0.25f, -0.1f, -0.4f};
    Press(both, a);
    Press(both, b);
    Press(first, a);
    Press(second, b);
    const std::vector<Vector3> sum = Velocities(both), va = Velocities(first), vb = Velocities(second);
    int differsFromOne = 0;
    for (size_t i = 0; i < sum.size(); ++i) {
        const Vector3 expected = va[i] + vb[i];
        ASSERT_NEAR(sum[i].x, expected.x, 1e-5f) << i;
        ASSERT_NEAR(sum[i].y, expected.y, 1e-5f) << i;
        ASSERT_NEAR(sum[i].z, expected.z, 1e-5f) << i;
        differsFromOne += (sum[i] - va[i]).Magnitude() > 1e-3f ? 1 : 0;
    }
    EXPECT_EQ(static_cast<size_t>(differsFromOne), sum.size()) << "the second press reached every vertex";
}

struct AtPointCase {
    const char* name;
    float aoe;
    bool displacedFirst;  // dent the slime first, so the follow term would have something to add
};
void PrintTo(const AtPointCase& c, std::ostream* os) { *os << c.name; }

class PressAtAVertex : public JellyfierTest, public ::testing::WithParamInterface<AtPointCase> {};

TEST_P(PressAtAVertex, GetsOnlyTheElevationTerm) {
    Jellyfier& jelly = MakeJelly("Slime");  // identity transform: world and mesh frames agree
    Step();
    if (GetParam().displacedFirst) {
        for (int frame = 0; frame < 3; ++frame) {
            jelly.ApplyPressureToPoint({0.3f, 0.2f, -0.4f}, 2.0f, 0.1f, 1.0f, 10.0f, 2.0f, 0.2f);
            Step();
        }
    }
    constexpr int k = 7;
    const Vector3 point = jelly.jellyVertices[k].currentVertexPosition;
    const std::vector<Vector3> before = Velocities(jelly);
    constexpr float pressure = 2.0f, elevation = 0.1f, sum = 0.2f;
    jelly.ApplyPressureToPoint(point, pressure, elevation, 3.0f, 1e6f, GetParam().aoe, sum);
    const std::vector<Vector3> after = Velocities(jelly);
    EXPECT_EQ(after[k].x, before[k].x) << "no push along d, no follow term";
    EXPECT_EQ(after[k].y, before[k].y);
    EXPECT_FLOAT_EQ(after[k].z - before[k].z, elevation * (pressure / sum));
    EXPECT_NE(after[k + 1].x, before[k + 1].x) << "its neighbours are pushed away from the point";
}

INSTANTIATE_TEST_SUITE_P(Cases, PressAtAVertex,
                         ::testing::Values(AtPointCase{"LinearAtRest", 1.0f, false},
                                           AtPointCase{"QuadraticDented", 2.0f, true},
                                           AtPointCase{"FractionalDented", 0.5f, true}),
                         [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

// Forwards the contact press to a twin slime (no collider) in the same step, so the twin shows
// what one press of the contact's values at its point does.
class ContactTwin : public Component {
public:
    explicit ContactTwin(Jellyfier& twin) : twin_(twin) {}
    void OnCollisionEnter(const Collision& c) override {
        ++contacts;
        twin_.ApplyPressureToPoint(c.GetContact(0).point, 5.0f, 0.05f, 0.0f, 0.0f, 1.0f, 0.005f);
    }
    int contacts = 0;

private:
    Jellyfier& twin_;
};

class ContactPress : public JellyfierTest, public ::testing::WithParamInterface<bool> {};

TEST_P(ContactPress, BeginningContactPressesAControllableSlimeOnce) {
    const bool controllable = GetParam();
    Jellyfier& slime = MakeJelly("Slime");
    slime.controllable = controllable;
    slime.gameObject().AddComponent<SphereCollider>();
    Jellyfier& twin = MakeJelly("Twin");
    ContactTwin& log = slime.gameObject().AddComponent<ContactTwin>(twin);
    GameObject& ball = engine->CreateObject("Ball");
    ball.transform().localPosition = {3.0f, 0.0f, 0.0f};
    ball.AddComponent<SphereCollider>().radius = 0.2f;
    Step(2);
    ball.transform().localPosition = {0.6f, 0.0f, 0.0f};  // overlaps from this frame on
    Step();
    ASSERT_EQ(log.contacts, 1);
    const std::vector<Vector3> rest = slime.gameObject().GetComponent<MeshFilter>()->sharedMesh->vertices;
    for (int frame = 0; frame < 20; ++frame) {  // the contact stays: nothing more
        if (controllable)
            ASSERT_EQ(FirstBitDifference(Positions(slime), Positions(twin)), -1) << frame;
        else
            ASSERT_EQ(FirstBitDifference(Positions(slime), rest), -1) << frame;
        Step();
    }
    EXPECT_EQ(log.contacts, 1);
    EXPECT_GT(MaxDisplacement(twin), 1e-4f) << "the contact press moves a slime";
}

INSTANTIATE_TEST_SUITE_P(Controllable, ContactPress, ::testing::Bool(),
                         [](const auto& paramInfo) { return paramInfo.param ? "Controllable" : "NotControllable"; });

TEST_F(JellyfierTest, AtTimeScaleZeroOnlyTheElevationPushCollects) {
    Jellyfier& jelly = MakeJelly("Slime");
    const std::vector<Vector3> rest = jelly.gameObject().GetComponent<MeshFilter>()->sharedMesh->vertices;
    engine->time.timeScale = 0.0f;
    Step();  // from here on the frame time is 0
    for (int frame = 0; frame < 3; ++frame) {
        Press(jelly, {0.1f, 0.1f, -0.5f});
        Step();
    }
    ASSERT_EQ(engine->time.deltaTime, 0.0f);
    EXPECT_EQ(FirstBitDifference(Positions(jelly), rest), -1) << "springs, damping and motion stand still";
    for (const Vector3& v : Velocities(jelly)) {
        ASSERT_EQ(v.x, 0.0f);
        ASSERT_EQ(v.y, 0.0f);
        ASSERT_GT(v.z, 0.0f);
    }
    engine->time.timeScale = 1.0f;
    Step();
    const std::vector<Vector3> moved = Positions(jelly);
    for (size_t i = 0; i < rest.size(); ++i) {
        ASSERT_EQ(moved[i].x, rest[i].x);
        ASSERT_EQ(moved[i].y, rest[i].y);
        ASSERT_GT(moved[i].z, rest[i].z) << "the collected push takes effect once time runs";
    }
}

// The per-vertex view with the plain one-vertex operations gives the same bits as the
// Jellyfier's own step and press.
TEST_F(JellyfierTest, VertexViewOperationsMatchTheStepAndThePress) {
    Jellyfier& fast = MakeJelly("Fast");
    Jellyfier& plain = MakeJelly("Plain");
    fast.gameObject().transform().localRotation = plain.gameObject().transform().localRotation =
        Quaternion::Euler(0.0f, 30.0f, 10.0f);
    Step();
    plain.SetEnabled(false);  // stepped by hand below
    for (int frame = 0; frame < 30; ++frame) {
        const Vector3 point{0.05f * static_cast<float>(frame % 5), 0.1f, -0.5f};
        fast.ApplyPressureToPoint(point, 2.0f, 0.1f, 1.5f, 0.08f, 2.0f, 0.2f);
        for (JellyVertex v : plain.jellyVertices)
            v.ApplyPressureToVertex(plain.transform(), point, 2.0f, 0.1f, 1.5f, 0.08f, 2.0f, 0.2f);
        Step();
        const float dt = engine->time.deltaTime;
        for (JellyVertex v : plain.jellyVertices) {
            v.UpdateVelocity(plain.bounceSpeed);
            v.Settle(plain.stiffness);
            v.currentVertexPosition =
                static_cast<Vector3>(v.currentVertexPosition) + static_cast<Vector3>(v.currentVelocity) * dt;
        }
        ASSERT_EQ(FirstBitDifference(Velocities(fast), Velocities(plain)), -1) << frame;
        ASSERT_EQ(FirstBitDifference(Positions(fast), Positions(plain)), -1) << frame;
    }
}

// Code that gives the slime's mesh other vertices (another count) does not break the slime:
// the next step writes all of its own positions back, and currentMeshVertices shows them.
TEST_F(JellyfierTest, MeshGivenOtherVerticesTakesTheSlimesBack) {
    Jellyfier& jelly = MakeJelly("Slime");
    Step();
    Press(jelly, {0.1f, 0.0f, -0.5f});
    Step();
    jelly.mesh->SetVertices(std::vector<Vector3>(7, Vector3{9.0f, 9.0f, 9.0f}));
    Step();
    const std::vector<Vector3> positions = Positions(jelly);
    EXPECT_EQ(FirstBitDifference(jelly.mesh->vertices, positions), -1);
    EXPECT_EQ(FirstBitDifference(jelly.currentMeshVertices, positions), -1);
    EXPECT_EQ(jelly.mesh->normals.size(), positions.size());
    EXPECT_TRUE(test::AllFinite(jelly.mesh->normals));
    Step();  // and the frame after, on the usual path
    EXPECT_EQ(FirstBitDifference(jelly.currentMeshVertices, Positions(jelly)), -1);
    EXPECT_EQ(jelly.currentMeshVertices.data(), jelly.mesh->vertices.data());
}

TEST_F(JellyfierTest, SlimeWithoutAMeshLogsOnceAndHoldsStill) {
    GameObject& object = engine->CreateObject("Bare Slime");
    object.AddComponent<MeshFilter>();  // no mesh in it
    Jellyfier& jelly = object.AddComponent<Jellyfier>();
    Step();
    jelly.ApplyPressureToPoint({0.0f, 0.0f, 0.0f}, 2.0f, 0.1f, 1.0f, 1.0f, 2.0f, 0.2f);
    Step(5);
    ASSERT_EQ(Log::Errors().size(), 1u);
    EXPECT_NE(Log::Errors()[0].find("\"Bare Slime\""), std::string::npos) << Log::Errors()[0];
    EXPECT_EQ(jelly.jellyVertices.size(), 0);
    EXPECT_EQ(jelly.mesh, nullptr);
}

}  // namespace
}  // namespace squish
