/*
 * Asks which 2-D collider lies under a point or inside an area and checks the answer after changes
 * to pose, size, layer and active state. Nearly all checks run without stepping the engine, so a
 * query has to see the current transforms and flags at the moment it is called. Destroying an
 * object is the exception and shows only after a step. Where several colliders match, the one
 * created last is returned.
 */
#include "platform/physics.h"

#include <gtest/gtest.h>

#include "tests/support/harness.h"

namespace squish {
namespace {

class Physics2DTest : public test::EngineTest {
protected:
    // The tests keep the returned references while they create more objects, so a component must
    // stay at its address.
    template <class C = BoxCollider2D>
    C& Make(const char* name, Vector2 position, Transform* parent = nullptr) {
        GameObject& o = engine->CreateObject(name, parent);
        o.transform().localPosition = {position.x, position.y, 0.0f};
        return o.AddComponent<C>();
    }
    // The default mask has all bits set and so leaves out no layer.
    Collider2D* At(float x, float y, int mask = ~0) { return Physics2D::OverlapPoint(*engine, {x, y}, mask); }
    Collider2D* In(Vector2 a, Vector2 b, int mask = ~0) { return Physics2D::OverlapArea(*engine, a, b, mask); }
};

TEST_F(Physics2DTest, NoCollidersFindsNothing) {
    EXPECT_EQ(At(0, 0), nullptr);
    EXPECT_EQ(In({-1, -1}, {1, 1}), nullptr);
}

TEST_F(Physics2DTest, BoxFollowsPositionScaleOffsetAndParent) {
    BoxCollider2D& box = Make("box", {10, 5});
    // Size is the full width and height: from (10, 5) the box reaches 1 sideways and 0.5 up and
    // down, which puts a corner at (11, 5.5).
    box.size = {2, 1};
    EXPECT_EQ(At(10, 5), &box);
    EXPECT_EQ(At(11, 5.5f), &box);  // the corner: edges count
    EXPECT_EQ(At(11.01f, 5), nullptr);
    EXPECT_EQ(At(10, 5.51f), nullptr);

    box.transform().localScale = {3, 2, 1};  // 6 x 2 world units
    box.offset = {1, 0};                     // 3 world units to the right
    // The centre is now x = 10 + 1 * 3 = 13 and the half width 3, so the box covers x from 10 to
    // 16 and y from 4 to 6.
    EXPECT_EQ(At(15.9f, 5.9f), &box);
    EXPECT_EQ(At(10.1f, 5), &box);
    EXPECT_EQ(At(9.9f, 5), nullptr);
    const Bounds2D b = box.bounds();
    EXPECT_EQ(b.center, (Vector2{13, 5}));
    // Extents are half sizes: 6 x 2 units give 3 x 1.
    EXPECT_EQ(b.extents, (Vector2{3, 1}));

    // A scaled parent scales and moves the child.
    GameObject& parent = engine->CreateObject("parent");
    parent.transform().localScale = {2, 2, 1};
    // Local x = 1 becomes world x = 2 under the parent's scale, and the unit box grows to 2 x 2,
    // covering x from 1 to 3.
    BoxCollider2D& child = Make("child", {1, 0}, &parent.transform());
    EXPECT_EQ(At(2.9f, 0.9f), &child);
    EXPECT_EQ(At(3.1f, 0), nullptr);
    EXPECT_EQ(child.bounds().center, (Vector2{2, 0}));
    EXPECT_EQ(child.bounds().extents, (Vector2{1, 1}));
}

TEST_F(Physics2DTest, BoxTurnsWithRotationAboutZ) {
    BoxCollider2D& box = Make("box", {0, 0});
    box.size = {4, 1};
    EXPECT_EQ(At(1.5f, 0), &box);
    EXPECT_EQ(At(0, 1.5f), nullptr);

    box.transform().localRotation = Quaternion::AngleAxis(90.0f, {0, 0, 1});
    EXPECT_EQ(At(1.5f, 0), nullptr);
    EXPECT_EQ(At(0, 1.5f), &box);
    // The turn goes through sines and cosines, so the swapped extents are compared with a
    // tolerance.
    EXPECT_NEAR(box.bounds().extents.x, 0.5f, 1e-5f);
    EXPECT_NEAR(box.bounds().extents.y, 2.0f, 1e-5f);
}

TEST_F(Physics2DTest, CircleUsesTheLargerScale) {
    CircleCollider2D& circle = Make<CircleCollider2D>("circle", {1, 1});
    circle.radius = 0.5f;
    circle.transform().localScale = {2, 3, 1};  // world radius 1.5
    EXPECT_EQ(At(1, 2.4f), &circle);
    // This point is 1.4 from the centre along x. Scaling x by its own factor would give a reach of
    // just 1 and miss it.
    EXPECT_EQ(At(2.4f, 1), &circle);
    EXPECT_EQ(At(1, 2.6f), nullptr);
    // The offset of 1.1 on both axes is a distance of 1.556, a little over the radius 1.5.
    EXPECT_EQ(At(2.1f, 2.1f), nullptr);  // inside the bounds, outside the circle
    EXPECT_EQ(circle.bounds().center, (Vector2{1, 1}));
    EXPECT_EQ(circle.bounds().extents, (Vector2{1.5f, 1.5f}));
}

TEST_F(Physics2DTest, AreaQueryTestsTheShapeNotItsBounds) {
    // A 2 x 2 square turned 45 degrees is a diamond |x| + |y| <= 1.414.
    BoxCollider2D& diamond = Make("diamond", {0, 0});
    diamond.size = {2, 2};
    diamond.transform().localRotation = Quaternion::AngleAxis(45.0f, {0, 0, 1});
    // Each corner region of the bounds lies outside the diamond.
    EXPECT_EQ(In({1.1f, 1.1f}, {2, 2}), nullptr);
    EXPECT_EQ(In({1.1f, -2}, {2, -1.1f}), nullptr);
    EXPECT_EQ(In({-2, -2}, {-1.1f, -1.1f}), nullptr);
    EXPECT_EQ(In({-2, 1.1f}, {-1.1f, 2}), nullptr);
    // The area's nearest corner gives 0.6 + 0.6 = 1.2, within 1.414. The corner regions above
    // start at 1.1 + 1.1 = 2.2.
    EXPECT_EQ(In({0.6f, 0.6f}, {2, 2}), &diamond);
    EXPECT_EQ(In({2, 2}, {0.6f, 0.6f}), &diamond);    // corners in either order
    EXPECT_EQ(In({-5, -0.1f}, {5, 0.1f}), &diamond);  // a strip through it, no corner inside
    EXPECT_EQ(In({1.5f, -5}, {3, 5}), nullptr);

    diamond.SetEnabled(false);
    CircleCollider2D& circle = Make<CircleCollider2D>("circle", {10, 0});
    circle.radius = 1.0f;
    // The nearest corner is 0.8 off on both axes, 1.131 from the centre and outside radius 1. With
    // 0.6 the distance is 0.849, a hit.
    EXPECT_EQ(In({10.8f, 0.8f}, {12, 2}), nullptr);  // the corner region of its bounds
    EXPECT_EQ(In({10.6f, 0.6f}, {12, 2}), &circle);
    // No edge of the area crosses the circle here, so a test of edges alone would miss it.
    EXPECT_EQ(In({9.5f, -0.5f}, {10.5f, 0.5f}), &circle);  // wholly inside the circle
    EXPECT_EQ(In({11, -3}, {12, 3}), &circle);             // touching the edge
}

TEST_F(Physics2DTest, QueriesSkipDisabledInactiveAndMaskedColliders) {
    GameObject& parent = engine->CreateObject("parent");
    BoxCollider2D& box = Make("box", {0, 0}, &parent.transform());
    box.gameObject().layer = 5;
    ASSERT_EQ(At(0, 0), &box);

    box.SetEnabled(false);
    EXPECT_EQ(At(0, 0), nullptr);
    EXPECT_EQ(In({-1, -1}, {1, 1}), nullptr);
    box.SetEnabled(true);

    box.gameObject().SetActive(false);
    EXPECT_EQ(At(0, 0), nullptr);
    box.gameObject().SetActive(true);
    // The box's own flag stays on; being under an inactive parent is enough to hide it.
    parent.SetActive(false);
    EXPECT_EQ(At(0, 0), nullptr);
    parent.SetActive(true);

    EXPECT_EQ(At(0, 0, 1 << 5), &box);
    EXPECT_EQ(At(0, 0, ~(1 << 5)), nullptr);
    EXPECT_EQ(In({-1, -1}, {1, 1}, 1 << 4), nullptr);
    box.gameObject().layer = 31;
    // Layer 31 is the sign bit, so the mask is a negative int. The shift is done unsigned first,
    // and the query has to test the bit, not whether the result is above zero.
    EXPECT_EQ(At(0, 0, static_cast<int>(1u << 31)), &box);
}

// Adding the collider while its object is inactive must not lose it: activation alone makes it
// findable, with no step between.
TEST_F(Physics2DTest, ColliderCreatedOnAnInactiveObjectCountsOnceActive) {
    GameObject& o = engine->CreateObject("late");
    o.SetActive(false);
    BoxCollider2D& box = o.AddComponent<BoxCollider2D>();
    EXPECT_EQ(At(0, 0), nullptr);
    o.SetActive(true);
    EXPECT_EQ(At(0, 0), &box);
}

TEST_F(Physics2DTest, TheMostRecentlyCreatedOverlapWins) {
    BoxCollider2D* first = nullptr;
    CircleCollider2D* second = nullptr;
    Build([&](Engine&) {
        first = &Make("first", {0, 0});
        second = &Make<CircleCollider2D>("second", {0.2f, 0});
    });
    EXPECT_EQ(At(0, 0), second);
    EXPECT_EQ(In({-0.1f, -0.1f}, {0.1f, 0.1f}), second);
    EXPECT_EQ(At(-0.4f, 0), first);  // only the first there

    second->SetEnabled(false);
    EXPECT_EQ(At(0, 0), first);
    // Enabling it again also gives back its precedence, as the next point query still returns
    // `second`.
    second->SetEnabled(true);
    engine->Destroy(second->gameObject());
    EXPECT_EQ(At(0, 0), second);  // removal takes effect at the end of the frame
    // From here on the circle is gone and `second` must no longer be used; what follows compares
    // with `first`.
    Step();
    EXPECT_EQ(At(0, 0), first);
    EXPECT_EQ(In({-0.1f, -0.1f}, {0.1f, 0.1f}), first);
}

}  // namespace
}  // namespace squish
