/*
 * Moves colliders by setting their transforms, steps the engine and checks what the contact
 * callbacks report. Objects made by the fixture carry a logging component that appends to one
 * shared list, so a single begin shows up as two entries, one from each side. Positions are
 * compared between steps: a test has to step after a move before it reads the list or moves on.
 * The last part needs no engine and calls the overlap function directly on hand-built shapes, in
 * both argument orders.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/physics.h"
#include "platform/render.h"
#include "testkit/test_meshes.h"
#include "tests/support/harness.h"

namespace squish {
namespace {

struct Contact {
    std::string self, other;
    Vector3 point, normal;
    int frame;
};

// Records every contact its object is told about.
class ContactLog : public Component {
public:
    explicit ContactLog(std::vector<Contact>& log) : log_(log) {}
    void OnCollisionEnter(const Collision& c) override {
        // A failed ASSERT returns from this callback alone: the contact goes unlogged and the test
        // itself carries on, to fail later on the size of the log.
        ASSERT_EQ(c.contactCount(), 1);
        EXPECT_EQ(c.collider->attachedObject(), c.other);
        EXPECT_EQ(c.GetContact(0).otherCollider, c.collider);
        log_.push_back(
            {gameObject().name, c.other->name, c.contacts[0].point, c.contacts[0].normal, engine().frameCount()});
    }

private:
    std::vector<Contact>& log_;
};

enum class Shape { Sphere, Box, TurnedBox, Mesh };

struct PairCase {
    const char* name;
    Shape mover;
    Shape target;
};
// GoogleTest finds this overload through the argument's type and prints the case name in failure
// messages instead of the raw bytes.
void PrintTo(const PairCase& c, std::ostream* os) { *os << c.name; }

// The parameter comes in through WithParamInterface because EngineTest is already the test base;
// TestWithParam would bring in a second one.
class Contacts : public test::EngineTest, public ::testing::WithParamInterface<PairCase> {
protected:
    // A shape one unit across (half size 0.5) at `position`.
    GameObject& Make(const char* name, Shape shape, Vector3 position) {
        GameObject& object = engine->CreateObject(name);
        object.transform().localPosition = position;
        switch (shape) {
            case Shape::Sphere: object.AddComponent<SphereCollider>(); break;
            case Shape::Box: object.AddComponent<BoxCollider>(); break;
            case Shape::TurnedBox:
                // The turn points a corner along x, which then reaches 0.707 instead of 0.5.
                // Against a plain box, contact starts at a centre distance of 1.207, not 1.
                object.transform().localRotation = Quaternion::Euler(0, 0, 45);
                object.AddComponent<BoxCollider>();
                break;
            case Shape::Mesh: {
                auto mesh = test::MakeSphere(8, 8, 0.5f);
                mesh->RecalculateBounds();
                object.AddComponent<MeshCollider>().SetSharedMesh(mesh);
                break;
            }
        }
        object.AddComponent<ContactLog>(log);
        return object;
    }
    // Shared by all the logging components of a test, so its order is the order in which the
    // callbacks ran.
    std::vector<Contact> log;
};

TEST_P(Contacts, BeginIsReportedOnceToBothWithAPointBetween) {
    GameObject& mover = Make("Mover", GetParam().mover, {-3, 0, 0});
    Make("Target", GetParam().target, {0, 0, 0});
    Step(2);
    EXPECT_TRUE(log.empty());
    // Slide in 0.25 a frame: the gap closes between x = -1.25 and x = -0.75 at the latest.
    int frames = 0;
    // Ends on the first frame that reports anything. After 20 frames the mover would stand at x =
    // 2, past the target, so a missing report fails below instead of looping for ever.
    while (log.empty() && frames < 20) {
        mover.transform().localPosition.x += 0.25f;
        Step();
        ++frames;
    }
    ASSERT_EQ(log.size(), 2u) << "no contact after " << frames << " frames";
    // The frames land on x = -1, -0.75, -0.5 and so on: a first report at -0.75 still passes, one
    // at -0.5 is too late.
    EXPECT_LE(mover.transform().localPosition.x, -0.7f);  // not only once deep inside
    // The test does not rely on which object is told first, so the entries are told apart by name.
    const Contact& m = log[0].self == "Mover" ? log[0] : log[1];
    const Contact& t = log[0].self == "Mover" ? log[1] : log[0];
    EXPECT_EQ(m.other, "Target");
    EXPECT_EQ(t.other, "Mover");
    EXPECT_EQ(m.point, t.point);
    EXPECT_EQ(m.normal, -t.normal);
    EXPECT_LT(m.normal.x, 0.0f);  // pushes the mover back the way it came
    EXPECT_NEAR(m.normal.Magnitude(), 1.0f, 1e-5f);
    // The point lies between the two shapes.
    EXPECT_GE(m.point.x, mover.transform().localPosition.x);
    EXPECT_LE(m.point.x, 0.0f);
    // Flat faces meet over an area, so y is not pinned to 0. The tolerance covers the farthest
    // reach of these shapes, 0.707 for the turned box.
    EXPECT_NEAR(m.point.y, 0.0f, 0.75f);

    // Staying in contact, even while moving, reports nothing more.
    mover.transform().localPosition.x += 0.1f;
    Step(3);
    EXPECT_EQ(log.size(), 2u);
    // Leaving and coming back is a new contact.
    mover.transform().localPosition.x = -3.0f;
    // The pair has to be seen apart in a step of its own. Without it the two moves would look like
    // one small shift within the same contact.
    Step();
    mover.transform().localPosition.x = -0.6f;
    Step();
    EXPECT_EQ(log.size(), 4u);
}

// The name generator turns each case name into the test's suffix, so names must be unique and made
// of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Shapes, Contacts,
                         ::testing::Values(PairCase{"SphereSphere", Shape::Sphere, Shape::Sphere},
                                           PairCase{"SphereBox", Shape::Sphere, Shape::Box},
                                           PairCase{"BoxSphere", Shape::Box, Shape::Sphere},
                                           PairCase{"BoxBox", Shape::Box, Shape::Box},
                                           PairCase{"BoxTurnedBox", Shape::Box, Shape::TurnedBox},
                                           PairCase{"MeshSphere", Shape::Mesh, Shape::Sphere},
                                           PairCase{"SphereMesh", Shape::Sphere, Shape::Mesh}),
                         [](const auto& param) { return std::string(param.param.name); });

// Reuses Make and the log for plain TEST_F tests. These have no parameter, so they must not call
// GetParam.
class ContactRules : public Contacts {};

// The centres are 0.5 apart and the radii add up to 1, so the pair overlaps the first time it is
// stepped. Moving A by 0.1 makes the distance 0.6, which is still an overlap and not a change.
TEST_F(ContactRules, OverlapThatWasThereFromTheStartIsNotABegin) {
    GameObject& a = Make("A", Shape::Sphere, {0, 0, 0});
    Make("B", Shape::Sphere, {0.5f, 0, 0});
    Step();
    a.transform().localPosition.x -= 0.1f;  // still overlapping
    Step(2);
    EXPECT_TRUE(log.empty());
}

TEST_F(ContactRules, SeparatedPairsOnlyTouchingThroughADisabledColliderStayQuiet) {
    GameObject& a = Make("A", Shape::Sphere, {-3, 0, 0});
    Make("B", Shape::Sphere, {0, 0, 0});
    Step();
    // Switched off before the move, so no step sees an enabled A inside B.
    a.GetComponent<SphereCollider>()->SetEnabled(false);
    a.transform().localPosition.x = 0.0f;
    Step();
    EXPECT_TRUE(log.empty());
    // Switched on again while inside: it comes back as it is, with no report.
    a.GetComponent<SphereCollider>()->SetEnabled(true);
    Step();
    EXPECT_TRUE(log.empty());
    // A full separation, stepped once, makes the pair ordinary again: the return to -0.5 then
    // gives the two entries expected at the end.
    a.transform().localPosition.x = -3.0f;
    Step();
    a.transform().localPosition.x = -0.5f;
    Step();
    EXPECT_EQ(log.size(), 2u);
}

TEST_F(ContactRules, DestroyedColliderIsForgotten) {
    GameObject& a = Make("A", Shape::Sphere, {-3, 0, 0});
    GameObject& b = Make("B", Shape::Sphere, {0, 0, 0});
    Step();
    // Destruction takes effect at the end of a frame, so the step that follows must run before A
    // moves to where B was.
    engine->Destroy(b);
    Step();
    a.transform().localPosition.x = 0.0f;
    Step(2);
    EXPECT_TRUE(log.empty());
    const Physics3DSystem* system = engine->FindSystem<Physics3DSystem>();
    ASSERT_NE(system, nullptr);
    // Only A's collider may stay registered. A leftover entry for B could otherwise go unnoticed,
    // since the log is empty either way.
    EXPECT_EQ(system->colliders().size(), 1u);
}

struct OverlapCase {
    const char* name;
    ColliderShape a, b;
    bool overlap;
};
void PrintTo(const OverlapCase& c, std::ostream* os) { *os << c.name; }

ColliderShape Sphere(Vector3 c, float r) {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Sphere;
    s.center = c;
    s.radius = r;
    return s;
}

// `half` holds half extents, not full sizes. Position and turn go into the matrix with unit scale,
// so the extents stay in world units.
ColliderShape Box(Vector3 c, Vector3 half, float zDegrees = 0) {
    Matrix4x4 m = Matrix4x4::TRS(c, Quaternion::AngleAxis(zDegrees, {0, 0, 1}), Vector3::One());
    return Physics::OrientedBox(m, {}, half);
}

class ShapeOverlap : public ::testing::TestWithParam<OverlapCase> {};

// The answer must not depend on argument order. Both calls write the same two outputs, so the
// length check sees the normal of the swapped call, and it is made only for overlaps.
TEST_P(ShapeOverlap, SeparatingAxesAndDistances) {
    const OverlapCase& c = GetParam();
    Vector3 point, normal;
    EXPECT_EQ(Physics::Overlap(c.a, c.b, point, normal), c.overlap);
    EXPECT_EQ(Physics::Overlap(c.b, c.a, point, normal), c.overlap);
    if (c.overlap) {
        EXPECT_NEAR(normal.Magnitude(), 1.0f, 1e-5f);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ShapeOverlap,
    ::testing::Values(
        OverlapCase{"SpheresApart", Sphere({0, 0, 0}, 1), Sphere({2.01f, 0, 0}, 1), false},
        OverlapCase{"SpheresTouching", Sphere({0, 0, 0}, 1), Sphere({2, 0, 0}, 1), true},
        OverlapCase{"SphereNearBoxCorner", Sphere({1.6f, 1.6f, 0}, 0.8f), Box({0, 0, 0}, {1, 1, 1}), false},
        OverlapCase{"SphereOnBoxFace", Sphere({1.7f, 0, 0}, 0.8f), Box({0, 0, 0}, {1, 1, 1}), true},
        OverlapCase{"SphereInsideBox", Sphere({0.2f, 0, 0}, 0.1f), Box({0, 0, 0}, {1, 1, 1}), true},
        // A diamond's corner reaches 1.414 along x; a corner-to-edge gap remains at 2.45.
        OverlapCase{"DiamondCornerShortOfBox", Box({0, 0, 0}, {1, 1, 1}, 45), Box({2.45f, 0, 0}, {1, 1, 1}), false},
        OverlapCase{"DiamondCornerInBox", Box({0, 0, 0}, {1, 1, 1}, 45), Box({2.35f, 0, 0}, {1, 1, 1}), true},
        // Axis-aligned boxes would overlap here; the turned one's edge axis separates them.
        OverlapCase{"DiamondBesideBoxCorner", Box({0, 0, 0}, {1, 1, 1}, 45), Box({1.9f, 1.9f, 0}, {1, 1, 1}), false}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace squish
