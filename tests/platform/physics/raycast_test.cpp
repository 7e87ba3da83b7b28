/*
 * Casts rays at box, sphere and mesh colliders and checks the reported hit, the order of several
 * hits, and which colliders are left out. Expected values come from simple geometry, except for
 * the large mesh, where a loop over its triangles serves as the reference. Most tests cast right
 * after changing a collider, without a step, so the ray has to use the current pose and flags.
 * Mesh colliders are also checked for when they share their search tree and when they must build a
 * new one.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/physics.h"
#include "platform/render.h"
#include "testkit/test_meshes.h"
#include "tests/support/expect_near.h"
#include "tests/support/harness.h"

namespace squish {
namespace {

// The direction has length 1, so the distance to a surface on this line is its z plus 20.
constexpr Ray kDownZ{{0, 0, -20}, {0, 0, 1}};  // from in front, along +z

class Raycasts : public test::EngineTest {
protected:
    template <class C>
    C& Add(const char* name, Vector3 position) {
        GameObject& object = engine->CreateObject(name);
        object.transform().localPosition = position;
        return object.AddComponent<C>();
    }
};

TEST_F(Raycasts, BoxAndSphereGivePointNormalDistanceAndCollider) {
    auto& box = Add<BoxCollider>("Box", {0, 0, 0});
    box.size = {2, 2, 2};
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(*engine, kDownZ, hit));
    EXPECT_EQ(hit.collider, &box);
    EXPECT_EQ(hit.transform, &box.transform());
    // Half of size 2 puts the front face at z = -1, which is 19 from the start of the ray.
    test::ExpectNear(hit.point, {0, 0, -1}, 1e-4f);
    test::ExpectNear(hit.normal, {0, 0, -1}, 1e-4f);
    EXPECT_NEAR(hit.distance, 19.0f, 1e-4f);

    // Hides the box so that the sphere behind the same ray is what gets hit.
    box.gameObject().SetActive(false);
    auto& sphere = Add<SphereCollider>("Sphere", {0, 1, 0});
    sphere.radius = 2.0f;
    ASSERT_TRUE(Physics::Raycast(*engine, kDownZ, hit));
    EXPECT_EQ(hit.collider, &sphere);
    // The ray passes 1 below the sphere's centre: with radius 2 it enters at z = -sqrt(4 - 1) =
    // -1.732. The normal runs from the centre (0, 1, 0) to that point.
    const float z = -std::sqrt(3.0f);
    test::ExpectNear(hit.point, {0, 0, z}, 1e-4f);
    test::ExpectNear(hit.normal, Vector3{0, -1, z}.Normalized(), 1e-4f);
}

TEST_F(Raycasts, TurnedAndScaledCollidersUseTheirWorldPose) {
    auto& box = Add<BoxCollider>("Box", {0, 0, 0});
    box.center = {0, 0, 1};                                                // local: moves along the turned forward axis
    box.transform().localRotation = Quaternion::AngleAxis(90, {0, 1, 0});  // local +z -> world +x
    box.transform().localScale = {3, 1, 1};                                // local x -> world depth
    RaycastHit hit;
    // Local x faces (+-0.5 * 3) are world z = -+1.5; the centre sits at world x = 1.
    ASSERT_TRUE(Physics::Raycast(*engine, {{1, 0, -20}, {0, 0, 1}}, hit));
    test::ExpectNear(hit.point, {1, 0, -1.5f}, 1e-4f);
    test::ExpectNear(hit.normal, {0, 0, -1}, 1e-4f);
    // The box covers world x from 0.5 to 1.5. This ray would hit if the centre offset were
    // ignored, as the box would then span -0.5 to 0.5.
    EXPECT_FALSE(Physics::Raycast(*engine, {{-0.1f, 0, -20}, {0, 0, 1}}, hit));

    auto& sphere = Add<SphereCollider>("Sphere", {10, 0, 0});
    sphere.transform().localScale = {1, 4, 2};  // the largest scale sets the radius
    ASSERT_TRUE(Physics::Raycast(*engine, {{10, 0, -20}, {0, 0, 1}}, hit));
    // The largest scale, 4, turns the radius 0.5 into 2, so the surface is at z = -2 and 18 away.
    EXPECT_NEAR(hit.distance, 18.0f, 1e-4f);
}

TEST_F(Raycasts, MeshHitReportsTheTextureCoordinate) {
    auto& mesh = Add<MeshCollider>("Quad", {0, 0, 0});
    mesh.SetSharedMesh(test::MakeQuad());
    mesh.transform().localScale = {2, 2, 2};  // quad spans [-2, 2]^2
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(*engine, {{1, -1, -5}, {0, 0, 1}}, hit));
    test::ExpectNear(hit.point, {1, -1, 0}, 1e-4f);
    test::ExpectNear(hit.normal, {0, 0, -1}, 1e-4f);
    // Coordinates run from 0 to 1 across the quad: x = 1 gives (1 + 2) / 4 = 0.75 and y = -1 gives
    // 0.25.
    EXPECT_NEAR(hit.textureCoord.x, 0.75f, 1e-5f);
    EXPECT_NEAR(hit.textureCoord.y, 0.25f, 1e-5f);
    // Two-sided: from behind the normal faces the ray's side.
    ASSERT_TRUE(Physics::Raycast(*engine, {{-1.5f, 1.5f, 5}, {0, 0, -1}}, hit));
    test::ExpectNear(hit.normal, {0, 0, 1}, 1e-4f);
    // The coordinate belongs to the place on the quad, not to the side seen: x = -1.5 gives 0.5 /
    // 4 = 0.125 from behind as well.
    EXPECT_NEAR(hit.textureCoord.x, 0.125f, 1e-5f);
    EXPECT_NEAR(hit.textureCoord.y, 0.875f, 1e-5f);
    EXPECT_FALSE(Physics::Raycast(*engine, {{2.1f, 0, -5}, {0, 0, 1}}, hit));
}

TEST_F(Raycasts, MeshColliderKeepsTheRestShapeItWasGiven) {
    GameObject& object = engine->CreateObject("Slime");
    auto& filter = object.AddComponent<MeshFilter>();
    filter.sharedMesh = test::MakeQuad();
    // The filter must have its mesh before this line, as the collider picks it up when it is
    // added.
    auto& collider = object.AddComponent<MeshCollider>();  // takes the filter's mesh
    ASSERT_NE(collider.sharedMesh(), nullptr);
    // Deforming the drawn mesh later moves nothing the ray sees.
    std::shared_ptr<Mesh> own = filter.mesh();
    for (Vector3& v : own->vertices) v.z = 3.0f;
    own->MarkChanged();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(*engine, {{0.5f, 0.5f, -5}, {0, 0, 1}}, hit));
    // Still the flat quad at z = 0, not the drawn one at z = 3.
    EXPECT_NEAR(hit.point.z, 0.0f, 1e-5f);
}

TEST_F(Raycasts, CollidersOnOneUnchangedMeshShareATree) {
    auto quad = test::MakeQuad();
    // The counter is static and may already hold trees from earlier tests, so only its growth is
    // checked.
    const int before = MeshCollider::treesBuilt();
    auto& left = Add<MeshCollider>("Left", {-3, 0, 0});
    auto& right = Add<MeshCollider>("Right", {3, 0, 0});
    left.SetSharedMesh(quad);
    right.SetSharedMesh(quad);
    EXPECT_EQ(MeshCollider::treesBuilt(), before + 1);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(*engine, {{3.25f, 0.25f, -5}, {0, 0, 1}}, hit));
    EXPECT_EQ(hit.collider, &right);
    // Right's centre is at x = 3, so the hit is at local x 0.25 and (0.25 + 1) / 2 = 0.625. The
    // shared tree is read through each collider's own pose.
    EXPECT_NEAR(hit.textureCoord.x, 0.625f, 1e-5f);  // the quad spans [-1, 1]

    // The mesh changed: a collider given it now sees the new shape, the others keep theirs.
    for (Vector3& v : quad->vertices) v.z = 2.0f;
    // The vertices were edited in place and the mesh is still the same object, so the change has
    // to be announced for a new tree to be built.
    quad->MarkChanged();
    auto& late = Add<MeshCollider>("Late", {0, 10, 0});
    late.SetSharedMesh(quad);
    EXPECT_EQ(MeshCollider::treesBuilt(), before + 2);
    ASSERT_TRUE(Physics::Raycast(*engine, {{0.25f, 10.25f, -5}, {0, 0, 1}}, hit));
    EXPECT_NEAR(hit.point.z, 2.0f, 1e-5f);
    // Left still uses the tree from before the edit and was not given the mesh again, so it is hit
    // at z = 0.
    ASSERT_TRUE(Physics::Raycast(*engine, {{-3.25f, 0.25f, -5}, {0, 0, 1}}, hit));
    EXPECT_NEAR(hit.point.z, 0.0f, 1e-5f);

    // Another mesh at the place of a freed one is not mistaken for it.
    left.SetSharedMesh(nullptr);
    right.SetSharedMesh(nullptr);
    late.SetSharedMesh(nullptr);
    // With the colliders cleared and this last handle of the test dropped, the new mesh may be
    // allocated at the old address. A tree looked up by address alone would then give the old
    // shape.
    quad.reset();
    auto other = test::MakeQuad();
    for (Vector3& v : other->vertices) v.z = -1.0f;
    left.SetSharedMesh(other);
    ASSERT_TRUE(Physics::Raycast(*engine, {{-3.25f, 0.25f, -5}, {0, 0, 1}}, hit));
    EXPECT_NEAR(hit.point.z, -1.0f, 1e-5f);
}

// The search tree may skip triangles but must not change the answer. The same rays are tested
// against the triangles one by one in world space, and both must agree on hit or miss and on the
// distance.
TEST_F(Raycasts, HierarchyAgreesWithBruteForceOnALargeMesh) {
    auto sphere = test::MakeSphere(60, 90, 2.0f);  // 10 k triangles
    auto& collider = Add<MeshCollider>("Sphere", {0.3f, -0.2f, 0.1f});
    collider.transform().localRotation = Quaternion::Euler(10, 20, 30);
    collider.SetSharedMesh(sphere);
    // Taken after the rotation is set, so the reference triangles get the same pose as the
    // collider.
    const Matrix4x4 toWorld = collider.transform().localToWorldMatrix();
    int hits = 0;
    for (int i = 0; i < 400; ++i) {
        const float a = static_cast<float>(i) * 0.37f, b = static_cast<float>(i) * 0.11f;
        // The angles spread starts and directions around the turned sphere, giving hits as well as
        // misses. The directions are not of unit length here, so the ray is built with Ray::Make
        // and not with plain braces.
        const Ray ray = Ray::Make({std::cos(a) * 6, std::sin(b) * 6, -6}, {-std::cos(a), -std::sin(a * 1.3f), 1.1f});
        float best = kInfinity;
        int bestTri = -1;
        for (int t = 0; t < sphere->triangleCount(); ++t) {
            const Vector3 p0 =
                toWorld.MultiplyPoint3x4(sphere->vertices[static_cast<size_t>(sphere->triangles[t * 3])]);
            const Vector3 p1 =
                toWorld.MultiplyPoint3x4(sphere->vertices[static_cast<size_t>(sphere->triangles[t * 3 + 1])]);
            const Vector3 p2 =
                toWorld.MultiplyPoint3x4(sphere->vertices[static_cast<size_t>(sphere->triangles[t * 3 + 2])]);
            float d, u, v;
            // The nearest distance so far is passed in as the limit and then lowered, so the loop
            // ends with the closest triangle.
            if (IntersectRayTriangle(ray, p0, p1, p2, best, d, u, v) && d < best) {
                best = d;
                bestTri = t;
            }
        }
        RaycastHit hit;
        const bool found = Physics::Raycast(*engine, ray, hit);
        // Stops at the first ray where the two disagree, since a distance is meaningful only if
        // both found a hit.
        ASSERT_EQ(found, bestTri >= 0) << "ray " << i;
        if (!found) continue;
        ++hits;
        EXPECT_NEAR(hit.distance, best, 1e-3f) << "ray " << i;
    }
    // Keeps the test from passing on misses alone: more than a quarter of the 400 rays must have
    // compared a distance.
    EXPECT_GT(hits, 100);
}

TEST_F(Raycasts, AllHitsComeNearestFirstAndReuseTheList) {
    // Created far to near so the order cannot come from registration.
    auto& far = Add<BoxCollider>("Far", {0, 0, 10});
    auto& near = Add<SphereCollider>("Near", {0, 0, -5});
    auto& middle = Add<BoxCollider>("Middle", {0, 0, 2});
    // Covers x from 4.5 to 5.5, well off the ray, so it must not be counted.
    Add<BoxCollider>("Aside", {5, 0, 0});
    std::vector<RaycastHit> hits;
    ASSERT_EQ(Physics::RaycastAll(*engine, kDownZ, hits), 3);
    // The surfaces, not the centres, set the order: Near is met at z = -5.5, distance 14.5, then
    // Middle at 21.5 and Far at 29.5.
    EXPECT_EQ(hits[0].collider, &near);
    EXPECT_EQ(hits[1].collider, &middle);
    EXPECT_EQ(hits[2].collider, &far);
    EXPECT_LT(hits[0].distance, hits[1].distance);
    EXPECT_LT(hits[1].distance, hits[2].distance);
    const RaycastHit* storage = hits.data();
    ASSERT_EQ(Physics::RaycastAll(*engine, kDownZ, hits, 22.0f), 2);  // Middle at 21.5, Far at 29.5
    // The same buffer means that refilling the caller's list with fewer hits allocated nothing.
    EXPECT_EQ(hits.data(), storage);
    EXPECT_EQ(Physics::RaycastAll(*engine, {{0, 50, 0}, {0, 1, 0}}, hits), 0);
    // A cast that finds nothing has to empty the list, or the two earlier hits would remain.
    EXPECT_TRUE(hits.empty());
}

TEST_F(Raycasts, MaxDistanceIsInclusiveOfTheSurface) {
    Add<BoxCollider>("Box", {0, 0, 0});  // face at z = -0.5, 19.5 away
    EXPECT_TRUE(Physics::Raycast(*engine, kDownZ, 19.5f));
    // 19.5 and the face position are exact in floating point, so the equal case above is a true
    // test of the limit, and 19.4 stops short of the face.
    EXPECT_FALSE(Physics::Raycast(*engine, kDownZ, 19.4f));
}

struct MaskCase {
    const char* name;
    int layer;
    int mask;
    bool hit;
};
void PrintTo(const MaskCase& c, std::ostream* os) { *os << c.name; }

// Adds a parameter to the raycast fixture while keeping its engine and Add.
class RaycastLayers : public Raycasts, public ::testing::WithParamInterface<MaskCase> {};

TEST_P(RaycastLayers, LayerMustBeInTheMask) {
    const MaskCase& c = GetParam();
    // The layer is set after the collider was added, so it has to be read from the object when the
    // ray is cast.
    Add<BoxCollider>("Box", {0, 0, 0}).gameObject().layer = c.layer;
    // The infinite range leaves the mask as the one thing that decides.
    EXPECT_EQ(Physics::Raycast(*engine, kDownZ, kInfinity, c.mask), c.hit);
}

// The same ignored layer is tried with two masks, showing that the default mask leaves it out and
// not the layer itself. Layer 31 uses the sign bit, so the mask is negative and has to be tested
// bit by bit.
INSTANTIATE_TEST_SUITE_P(Masks, RaycastLayers,
                         ::testing::Values(MaskCase{"DefaultLayerByDefault", 0, Physics::DefaultRaycastLayers, true},
                                           MaskCase{"IgnoreRaycastLeftOutByDefault", Physics::IgnoreRaycastLayer,
                                                    Physics::DefaultRaycastLayers, false},
                                           MaskCase{"IgnoreRaycastWhenAskedFor", Physics::IgnoreRaycastLayer,
                                                    Physics::AllLayers, true},
                                           MaskCase{"OtherLayerOutsideTheMask", 5, 1 << 4, false},
                                           MaskCase{"HighestLayer", 31, 1 << 31, true}),
                         [](const auto& param) { return std::string(param.param.name); });

// Two boxes stand in line, so hiding the front one shows up as a hit on the back one and not
// merely as a miss.
TEST_F(Raycasts, DisabledInactiveAndDestroyedCollidersAreSkipped) {
    auto& back = Add<BoxCollider>("Back", {0, 0, 5});
    auto& front = Add<BoxCollider>("Front", {0, 0, 0});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(*engine, kDownZ, hit));
    EXPECT_EQ(hit.collider, &front);
    front.SetEnabled(false);
    ASSERT_TRUE(Physics::Raycast(*engine, kDownZ, hit));
    EXPECT_EQ(hit.collider, &back);
    front.SetEnabled(true);
    // An inactive parent hides the child's collider too.
    GameObject& parent = engine->CreateObject("Parent");
    // The parent sits at the origin with no turn or scale, so the box keeps its place in the
    // world.
    front.transform().SetParent(&parent.transform());
    parent.SetActive(false);
    ASSERT_TRUE(Physics::Raycast(*engine, kDownZ, hit));
    EXPECT_EQ(hit.collider, &back);
    engine->Destroy(back.gameObject());
    // The destroyed object goes at the end of the frame. Front is still hidden by its parent, so
    // the next ray finds nothing at all.
    Step();
    EXPECT_FALSE(Physics::Raycast(*engine, kDownZ, hit));
    // Activating the parent brings the child's collider back at once, with no step needed.
    parent.SetActive(true);
    ASSERT_TRUE(Physics::Raycast(*engine, kDownZ, hit));
    EXPECT_EQ(hit.collider, &front);
}

TEST_F(Raycasts, NothingToHitWithoutColliders) {
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast(*engine, kDownZ, hit));
    // Starts with three stale entries to prove that the call clears the list even when there is
    // nothing to test.
    std::vector<RaycastHit> all(3);
    EXPECT_EQ(Physics::RaycastAll(*engine, kDownZ, all), 0);
    EXPECT_TRUE(all.empty());
}

}  // namespace
}  // namespace squish
