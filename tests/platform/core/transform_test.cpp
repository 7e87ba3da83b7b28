/*
 * Checks how parented transforms combine position, rotation and scale, and how the child lists and
 * the active state follow a change of parent. The tests build small hierarchies through the
 * fixture's engine and read them back without stepping a frame, so a change to a local value, a
 * parent or a sibling index has to show at once. Point conversions are checked against matrices,
 * against their own inverses and against the parent's conversion. Values that go through rotations
 * are compared with a tolerance, while copied local values and sibling order must match exactly.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "tests/support/expect_near.h"
#include "tests/support/harness.h"

namespace squish {
namespace {

class Transforms : public test::EngineTest {
protected:
    // Names of `t`'s children in sibling order.
    static std::vector<std::string> Children(const Transform& t) {
        std::vector<std::string> names;
        for (int i = 0; i < t.childCount(); ++i) names.push_back(t.GetChild(i).gameObject().name);
        return names;
    }
    // Three levels with rotations, offsets and non-uniform scales.
    Transform& Chain() {
        // Returns the innermost of the three. Its scale stays at the default of one, which the
        // lossyScale check relies on. Uneven scales combined with rotations make the order of the
        // steps matter: scaling after rotating instead of before would give other points.
        Transform& a = engine->CreateObject("a").transform();
        a.localPosition = {1, 2, 3};
        a.localRotation = Quaternion::Euler(0, 90, 0);
        a.localScale = {2, 0.5f, 4};
        Transform& b = engine->CreateObject("b", &a).transform();
        b.localPosition = {-1, 0, 2};
        b.localRotation = Quaternion::AngleAxis(30, {1, 1, 0});
        b.localScale = {3, 2, 0.25f};
        Transform& c = engine->CreateObject("c", &b).transform();
        c.localPosition = {0.5f, 0.5f, -1};
        c.localRotation = Quaternion::Euler(-20, 10, 45);
        return c;
    }
};

TEST_F(Transforms, ComposeAndInvert) {
    GameObject& parent = engine->CreateObject("parent");
    parent.transform().localPosition = {1, 2, 3};
    parent.transform().localRotation = Quaternion::Euler(0, 90, 0);
    parent.transform().localScale = {2, 2, 2};
    GameObject& child = engine->CreateObject("child", &parent.transform());
    child.transform().localPosition = {0, 0, 1};
    // Scale, then rotation, then offset: (0, 0, 1) doubles to (0, 0, 2), the 90 degree turn about
    // y carries it to (2, 0, 0), and adding (1, 2, 3) gives (3, 2, 3).
    Vector3 world = child.transform().position();
    EXPECT_NEAR(world.x, 3.0f, 1e-5f);
    EXPECT_NEAR(world.y, 2.0f, 1e-5f);
    EXPECT_NEAR(world.z, 3.0f, 1e-5f);
    Vector3 back = child.transform().InverseTransformPoint(world);
    EXPECT_NEAR(back.x, 0.0f, 1e-5f);
    EXPECT_NEAR(back.z, 0.0f, 1e-5f);
    // SetPosition takes a world position, so the local one has to be solved through the parent's
    // offset, turn and scale.
    child.transform().SetPosition({0, 0, 0});
    EXPECT_NEAR(child.transform().position().x, 0.0f, 1e-5f);

    // A new child goes to the end of the list, here index 1 after "child", and index 0 then moves
    // it in front.
    GameObject& second = engine->CreateObject("second", &parent.transform());
    EXPECT_EQ(second.transform().GetSiblingIndex(), 1);
    second.transform().SetSiblingIndex(0);
    EXPECT_EQ(&parent.transform().GetChild(0), &second.transform());
}

TEST_F(Transforms, SetParentKeepsTheLocalValuesAndAppends) {
    Transform& parent = engine->CreateObject("parent").transform();
    parent.localPosition = {10, 0, 0};
    parent.localRotation = Quaternion::Euler(0, 90, 0);
    parent.localScale = {2, 2, 2};
    engine->CreateObject("first", &parent);
    Transform& moved = engine->CreateObject("moved").transform();
    moved.localPosition = {1, 2, 3};
    moved.localRotation = Quaternion::Euler(0, 0, 30);
    // Copied before the move, so the later comparison is against the old value and not against the
    // field itself.
    const Quaternion rotation = moved.localRotation;

    moved.SetParent(&parent);
    EXPECT_EQ(moved.parent(), &parent);
    EXPECT_EQ(moved.localPosition, (Vector3{1, 2, 3})) << "local values stay; the world pose moves";
    EXPECT_EQ(moved.localRotation, rotation);
    EXPECT_EQ(moved.localScale, Vector3::One());
    test::ExpectNear(moved.position(), parent.TransformPoint({1, 2, 3}), 1e-4f);
    EXPECT_EQ(Children(parent), (std::vector<std::string>{"first", "moved"}));
    EXPECT_EQ(moved.GetSiblingIndex(), 1);

    // Moved to the front first, because only then would a repeated append show: it would turn the
    // order back to "first", "moved".
    moved.SetSiblingIndex(0);
    moved.SetParent(&parent);
    EXPECT_EQ(Children(parent), (std::vector<std::string>{"moved", "first"})) << "the same parent changes nothing";

    Transform& other = engine->CreateObject("other").transform();
    moved.SetParent(&other);
    EXPECT_EQ(Children(parent), std::vector<std::string>{"first"});
    EXPECT_EQ(Children(other), std::vector<std::string>{"moved"});

    // A null parent makes the object a root. It also has to leave the old parent's list, hence the
    // child count of zero.
    moved.SetParent(nullptr);
    EXPECT_EQ(moved.parent(), nullptr);
    EXPECT_EQ(other.childCount(), 0);
    EXPECT_EQ(moved.position(), (Vector3{1, 2, 3})) << "a root's world position is its local one";
}

TEST_F(Transforms, FindLooksAtDirectChildrenOnlyAndTakesTheFirst) {
    Transform& parent = engine->CreateObject("parent").transform();
    Transform& a = engine->CreateObject("a", &parent).transform();
    Transform& deep = engine->CreateObject("deep", &a).transform();
    Transform& twin1 = engine->CreateObject("twin", &parent).transform();
    Transform& twin2 = engine->CreateObject("twin", &parent).transform();
    EXPECT_EQ(parent.Find("a"), &a);
    EXPECT_EQ(parent.Find("deep"), nullptr) << "not a grandchild";
    EXPECT_EQ(a.Find("deep"), &deep);
    EXPECT_EQ(parent.Find("parent"), nullptr) << "not itself";
    EXPECT_EQ(parent.Find(""), nullptr);
    EXPECT_EQ(parent.Find("twin"), &twin1);
    // The order goes from a, twin1, twin2 to twin2, a, twin1, so the result of Find changes
    // although no name did.
    twin2.SetSiblingIndex(0);
    EXPECT_EQ(parent.Find("twin"), &twin2) << "the first in sibling order";
}

TEST_F(Transforms, SiblingIndexIsClampedAndARootIsAtZero) {
    Transform& root = engine->CreateObject("root").transform();
    EXPECT_EQ(root.GetSiblingIndex(), 0);
    // A root has no sibling list here to move in, so the request leaves its index at zero.
    root.SetSiblingIndex(3);
    EXPECT_EQ(root.GetSiblingIndex(), 0);
    Transform& a = engine->CreateObject("a", &root).transform();
    Transform& b = engine->CreateObject("b", &root).transform();
    Transform& c = engine->CreateObject("c", &root).transform();
    c.SetSiblingIndex(0);
    EXPECT_EQ(Children(root), (std::vector<std::string>{"c", "a", "b"}));
    // With three children the valid indices are 0 to 2: 99 lands on 2 and -4 on 0. The other
    // children keep their relative order as one is taken out and put back.
    a.SetSiblingIndex(99);
    EXPECT_EQ(Children(root), (std::vector<std::string>{"c", "b", "a"}));
    b.SetSiblingIndex(-4);
    EXPECT_EQ(Children(root), (std::vector<std::string>{"b", "c", "a"}));
    EXPECT_EQ(c.GetSiblingIndex(), 1);
    // Unlike SetSiblingIndex, GetChild does not clamp: index 3 is one past the last of three
    // children and throws.
    EXPECT_THROW((void)root.GetChild(3), std::out_of_range);
}

TEST_F(Transforms, MatricesAgreeWithThePointConversions) {
    const Transform& c = Chain();
    const Matrix4x4 toWorld = c.localToWorldMatrix();
    const Matrix4x4 toLocal = c.worldToLocalMatrix();
    // The origin tests the offset alone. The other points bring in rotation and scale, with mixed
    // signs so that a swapped or negated axis shows.
    for (Vector3 p : {Vector3{0, 0, 0}, Vector3{1, 0, 0}, Vector3{-2, 3, 0.5f}, Vector3{4, -1, 7}}) {
        const Vector3 world = c.TransformPoint(p);
        test::ExpectNear(toWorld.MultiplyPoint3x4(p), world, 1e-4f);
        test::ExpectNear(toLocal.MultiplyPoint3x4(world), p, 1e-4f);
        test::ExpectNear(c.InverseTransformPoint(world), p, 1e-4f);
    }
    // The origin of c's own space is its position. The next line reaches the same point one level
    // up, from c's local position in the parent's space.
    test::ExpectNear(c.position(), toWorld.MultiplyPoint3x4(Vector3::Zero()), 1e-4f);
    test::ExpectNear(c.position(), c.parent()->TransformPoint(c.localPosition), 1e-4f);
}

TEST_F(Transforms, WorldRotationScaleAndDirectionsComposeWithTheParents) {
    Transform& c = Chain();
    const Transform& b = *c.parent();
    const Vector3 v{0.3f, -2, 1};
    test::ExpectNear(c.rotation().Rotate(v), b.rotation().Rotate(c.localRotation.Rotate(v)), 1e-4f);
    // Exact comparison works because these factors and their products have exact binary float
    // values.
    EXPECT_EQ(c.lossyScale(), (Vector3{6, 1, 1})) << "2 * 3, 0.5 * 2, 4 * 0.25 (c's own scale is 1)";

    const Vector3 direction = c.TransformDirection(Vector3::Forward());
    test::ExpectNear(direction, c.rotation().Rotate(Vector3::Forward()), 1e-4f);
    EXPECT_NEAR(direction.Magnitude(), 1.0f, 1e-5f) << "directions ignore scale and position";
    // The zero tolerance asks forward() for the very numbers of TransformDirection, not merely
    // close ones.
    test::ExpectNear(c.forward(), direction, 0.0f);

    const Quaternion world = Quaternion::Euler(15, -40, 5);
    // The rotation given is a world one, so the parents' turns must be taken out of the local
    // value. Reading it back through rotation() puts them in again.
    c.SetRotation(world);
    test::ExpectNear(c.rotation().Rotate(v), world.Rotate(v), 1e-4f);
    c.SetPosition({5, 6, 7});
    test::ExpectNear(c.position(), {5, 6, 7}, 1e-4f);
}

// Records the enabling steps only.
class Switch : public Component {
public:
    std::vector<std::string> steps;
    void OnEnable() override { steps.push_back("enable"); }
    void OnDisable() override { steps.push_back("disable"); }
};

// Adding the component to an active object records the first "enable". Moving under the inactive
// shelf records "disable", and leaving it records "enable" again, although SetActive is not called
// on the lamp in that part.
TEST_F(Transforms, ANewParentCanChangeTheActivation) {
    GameObject& shelf = engine->CreateObject("shelf");
    shelf.SetActive(false);
    GameObject& lamp = engine->CreateObject("lamp");
    Switch& s = lamp.AddComponent<Switch>();
    lamp.transform().SetParent(&shelf.transform());
    EXPECT_FALSE(lamp.activeInHierarchy());
    lamp.transform().SetParent(nullptr);
    EXPECT_TRUE(lamp.activeInHierarchy());
    EXPECT_EQ(s.steps, (std::vector<std::string>{"enable", "disable", "enable"}));

    GameObject& table = engine->CreateObject("table");
    lamp.SetActive(false);
    // SetActive(false) itself may record a step. Clearing here leaves only what the two moves
    // cause, one under an active parent and one under an inactive one.
    s.steps.clear();
    lamp.transform().SetParent(&table.transform());
    lamp.transform().SetParent(&shelf.transform());
    EXPECT_TRUE(s.steps.empty()) << "an object that is off itself stays off wherever it goes";
}

}  // namespace
}  // namespace squish
