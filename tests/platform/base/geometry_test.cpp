/*
 * Checks the ray intersection functions against a triangle, a box and a sphere, and the edge rule
 * of Rect::Contains. The triangle and box tests are parameterized: each row of a table becomes its
 * own named test, which runs the ray against one fixed shape. A row that expects a miss ends after
 * the hit flag is compared, so its remaining numbers are only fillers. Distance limits and the
 * sphere are covered by plain tests.
 */
#include <gtest/gtest.h>

#include "platform/engine.h"

namespace squish {
namespace {

struct TriangleCase {
    // Becomes part of the test's name, so it must be unique in its table and use only letters,
    // digits and underscores.
    const char* name;
    Ray ray;
    float maxT;
    bool hit;
    float t, u, v;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// type it prints.
void PrintTo(const TriangleCase& c, std::ostream* os) { *os << c.name; }

class RayTriangle : public ::testing::TestWithParam<TriangleCase> {};

// Triangle a = (0,0,5), b = (1,0,5), c = (0,1,5): p = a (1 - u - v) + b u + c v.
TEST_P(RayTriangle, HitsInsideWithBarycentricsAndMissesOutside) {
    const TriangleCase& c = GetParam();
    float t = -1, u = -1, v = -1;
    const bool hit = IntersectRayTriangle(c.ray, {0, 0, 5}, {1, 0, 5}, {0, 1, 5}, c.maxT, t, u, v);
    ASSERT_EQ(hit, c.hit);
    if (!hit) return;
    EXPECT_NEAR(t, c.t, 1e-5f);
    EXPECT_NEAR(u, c.u, 1e-5f);
    EXPECT_NEAR(v, c.v, 1e-5f);
}

// The distance t counts in lengths of the direction vector: with direction (0,0,2) the plane z = 5
// is reached at t = 2.5. "PastHypotenuse" has u and v in range, but their sum 1.2 exceeds 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, RayTriangle,
    ::testing::Values(
        TriangleCase{"Inside", {{0.25f, 0.5f, 0}, {0, 0, 1}}, kInfinity, true, 5, 0.25f, 0.5f},
        TriangleCase{"FromBehindTwoSided", {{0.25f, 0.25f, 9}, {0, 0, -1}}, kInfinity, true, 4, 0.25f, 0.25f},
        TriangleCase{"AtCorner", {{0, 0, 0}, {0, 0, 1}}, kInfinity, true, 5, 0, 0},
        TriangleCase{"PastHypotenuse", {{0.6f, 0.6f, 0}, {0, 0, 1}}, kInfinity, false, 0, 0, 0},
        TriangleCase{"NegativeU", {{-0.1f, 0.5f, 0}, {0, 0, 1}}, kInfinity, false, 0, 0, 0},
        TriangleCase{"Behind", {{0.25f, 0.25f, 6}, {0, 0, 1}}, kInfinity, false, 0, 0, 0},
        TriangleCase{"Parallel", {{0.25f, 0.25f, 5}, {1, 0, 0}}, kInfinity, false, 0, 0, 0},
        TriangleCase{"BeyondMax", {{0.25f, 0.25f, 0}, {0, 0, 1}}, 4.9f, false, 0, 0, 0},
        TriangleCase{"NonUnitDirection", {{0.25f, 0.25f, 0}, {0, 0, 2}}, kInfinity, true, 2.5f, 0.25f, 0.25f}),
    [](const auto& param) { return std::string(param.param.name); });

struct BoxCase {
    const char* name;
    Ray ray;
    bool hit;
    float t;
    // Axis is 0, 1 or 2 for x, y or z, and sign tells which of its two faces was entered: a ray
    // coming from -z enters at z = -1, giving axis 2 and sign -1.
    int axis;
    float sign;
};
void PrintTo(const BoxCase& c, std::ostream* os) { *os << c.name; }

class RayBox : public ::testing::TestWithParam<BoxCase> {};

// Box [-1, 1]^3.
TEST_P(RayBox, EntersThroughTheRightFace) {
    const BoxCase& c = GetParam();
    float t = 0, sign = 0;
    int axis = -1;
    const bool hit = IntersectRayBox(c.ray, {-1, -1, -1}, {1, 1, 1}, kInfinity, t, axis, sign);
    ASSERT_EQ(hit, c.hit);
    if (!hit) return;
    EXPECT_NEAR(t, c.t, 1e-5f);
    EXPECT_EQ(axis, c.axis);
    EXPECT_EQ(sign, c.sign);
}

// "Diagonal" meets the x and y faces at the same distance, 2 / 0.7071 = 2.828, and expects the tie
// to go to x. A ray that starts inside has no face to enter and counts as a miss.
INSTANTIATE_TEST_SUITE_P(
    Cases, RayBox,
    ::testing::Values(BoxCase{"FromMinusZ", {{0, 0, -5}, {0, 0, 1}}, true, 4, 2, -1},
                      BoxCase{"FromPlusX", {{5, 0.5f, 0}, {-1, 0, 0}}, true, 4, 0, 1},
                      BoxCase{"FromBelow", {{0.2f, -3, 0.3f}, {0, 1, 0}}, true, 2, 1, -1},
                      BoxCase{"Diagonal", {{-3, -3, 0}, {0.70710678f, 0.70710678f, 0}}, true, 2.8284271f, 0, -1},
                      BoxCase{"Miss", {{0, 2, -5}, {0, 0, 1}}, false, 0, 0, 0},
                      BoxCase{"AwayFromIt", {{0, 0, -5}, {0, 0, -1}}, false, 0, 0, 0},
                      BoxCase{"FromInside", {{0, 0, 0}, {0, 0, 1}}, false, 0, 0, 0}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(RayBoxLimit, MaxDistanceCutsTheHit) {
    float t = 0, sign = 0;
    int axis = 0;
    // The box is entered at exactly 4, so the limit itself still counts as a hit.
    EXPECT_TRUE(IntersectRayBox({{0, 0, -5}, {0, 0, 1}}, {-1, -1, -1}, {1, 1, 1}, 4.0f, t, axis, sign));
    EXPECT_FALSE(IntersectRayBox({{0, 0, -5}, {0, 0, 1}}, {-1, -1, -1}, {1, 1, 1}, 3.99f, t, axis, sign));
}

TEST(RaySphere, HitsTheNearSurfaceOnly) {
    float t = 0;
    ASSERT_TRUE(IntersectRaySphere({{0, 0, -10}, {0, 0, 1}}, {0, 0, 0}, 2, kInfinity, t));
    EXPECT_NEAR(t, 8.0f, 1e-5f);
    ASSERT_TRUE(IntersectRaySphere({{0, 1, -10}, {0, 0, 1}}, {0, 0, 0}, 2, kInfinity, t));
    // One unit off centre in a sphere of radius 2, half the chord is sqrt(4 - 1), so the entry
    // lies that much before the centre's 10.
    EXPECT_NEAR(t, 10.0f - std::sqrt(3.0f), 1e-5f);
    EXPECT_FALSE(IntersectRaySphere({{0, 2.01f, -10}, {0, 0, 1}}, {0, 0, 0}, 2, kInfinity, t));
    EXPECT_FALSE(IntersectRaySphere({{0, 0, 10}, {0, 0, 1}}, {0, 0, 0}, 2, kInfinity, t));    // behind
    EXPECT_FALSE(IntersectRaySphere({{0, 0, 0.5f}, {0, 0, 1}}, {0, 0, 0}, 2, kInfinity, t));  // inside
    EXPECT_FALSE(IntersectRaySphere({{0, 0, -10}, {0, 0, 1}}, {0, 0, 0}, 2, 7.9f, t));        // too short
}

TEST(RectContains, HalfOpenOnTheFarEdges) {
    // Position, then size: x runs from 10 to 40 and y from 20 to 60, with 40 and 60 themselves
    // outside.
    const Rect r{10, 20, 30, 40};
    EXPECT_TRUE(r.Contains({10, 20}));
    EXPECT_TRUE(r.Contains({39.9f, 59.9f}));
    EXPECT_FALSE(r.Contains({40, 30}));
    EXPECT_FALSE(r.Contains({20, 60}));
    EXPECT_EQ(r.center(), (Vector2{25, 40}));
}

}  // namespace
}  // namespace squish
