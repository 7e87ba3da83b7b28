/*
 * Pins down the vector, quaternion and matrix arithmetic that transforms and cameras rest on. The
 * order tests compare exact floats, so regrouping a sum makes them fail even where the result is
 * mathematically equal. The other tests mostly allow a small error and check conventions:
 * left-handed axes, Euler order, column-major storage and GL clip space. Round trips run over the
 * shared tables of rotations and points, comparing a composed operation with the same steps taken
 * one by one.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/engine.h"
#include "tests/support/expect_near.h"

namespace squish {
namespace {

constexpr float kTolerance = 1e-5f;

// Compares all 16 elements with the identity. A tolerance of 0 demands exact equality, which the
// singular matrix test uses.
void ExpectIdentity(const Matrix4x4& m, float tolerance = kTolerance) {
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col)
            EXPECT_NEAR(m.At(row, col), row == col ? 1.0f : 0.0f, tolerance) << "row " << row << " col " << col;
}

// Rotations and points the round trips run over: odd angles about odd axes, and a non-uniform scale.
const Quaternion kRotations[] = {
    Quaternion::Identity(),
    Quaternion::AngleAxis(90.0f, Vector3::Up()),
    Quaternion::AngleAxis(-33.0f, {1.0f, 2.0f, -0.5f}),
    Quaternion::Euler(10.0f, 200.0f, -75.0f),
};
// The origin, a unit step, a mixed-sign point and one about 100 units out. The far one is why the
// loops scale their tolerance with the point's length.
const Vector3 kPoints[] = {{0, 0, 0}, {1, 0, 0}, {-2.5f, 4.0f, 0.75f}, {100.0f, -3.0f, 12.0f}};

// ---- fixed evaluation order -------------------------------------------------------------------
// Each case has values whose sum depends on the order it is taken in: only x, then y, then z (and
// the translation last) gives the expected bits. 1e8 + 1 rounds back to 1e8 in single precision.

TEST(MathOrder, DotAndLengthSumXThenYThenZ) {
    EXPECT_EQ(Dot({1e8f, -1e8f, 1.0f}, {1.0f, 1.0f, 1.0f}), 1.0f) << "(x + y) + z; x + (y + z) gives 0";
    // 4096^2 = 2^24: adding 1 twice, one at a time, leaves 2^24; 1 + 1 first would give 2^24 + 2.
    EXPECT_EQ((Vector3{4096.0f, 1.0f, 1.0f}).SqrMagnitude(), 16777216.0f);
    // The square root of 2^24 is exactly 4096, so the two small components leave no trace.
    EXPECT_EQ((Vector3{4096.0f, 1.0f, 1.0f}).Magnitude(), 4096.0f);
}

TEST(MathOrder, MatrixProductSumsItsTermsInIndexOrder) {
    Matrix4x4 a;
    a.At(0, 0) = 1e8f;
    a.At(0, 1) = 1.0f;
    a.At(0, 2) = -1e8f;
    a.At(0, 3) = 1.0f;
    Matrix4x4 ones;
    // A default matrix is the identity, so this fills column 0 with ones. Element (0, 0) of the
    // product is then the plain sum of row 0 of a.
    for (int k = 0; k < 4; ++k) ones.At(k, 0) = 1.0f;
    // ((1e8 + 1) - 1e8) + 1: pairwise gives 0, back to front gives 0.
    EXPECT_EQ((a * ones).At(0, 0), 1.0f);
}

TEST(MathOrder, PointAndVectorProductsSumInOrderWithTheTranslationLast) {
    Matrix4x4 m;
    for (int col = 0; col < 4; ++col) m.At(0, col) = 1.0f;  // row 0: 1 1 1 1
    // With the translation entry also 1, x is ((1e8 + 1) - 1e8) + 1 = 1. Adding the translation
    // any earlier would lose it to rounding and give 0.
    const Vector3 p{1e8f, 1.0f, -1e8f};
    EXPECT_EQ(m.MultiplyPoint3x4(p).x, 1.0f);
    EXPECT_EQ(m.Multiply({p.x, p.y, p.z, 1.0f}).x, 1.0f);
    // Row 3 is still that of the identity, so w is 1 and the divide changes nothing.
    EXPECT_EQ(m.MultiplyPoint(p).x, 1.0f);
    // The translation entry is 1 here too, so a result of 2 would mean that it had been added to a
    // direction.
    EXPECT_EQ(m.MultiplyVector({1e8f, -1e8f, 1.0f}).x, 1.0f);
}

// ---- vectors ----------------------------------------------------------------------------------

TEST(MathVector, NormalizedIsUnitOrZeroForTinyVectors) {
    test::ExpectNear(Vector3{3.0f, 0.0f, -4.0f}.Normalized(), {0.6f, 0.0f, -0.8f}, kTolerance);
    EXPECT_EQ((Vector3{1e-5f, 0.0f, 0.0f}).Normalized(), Vector3::Zero()) << "length 1e-5 or less";
    EXPECT_EQ(Vector3::Zero().Normalized(), Vector3::Zero());
    // Just above the cutoff, the vector is scaled to full unit length.
    test::ExpectNear(Vector3{2e-5f, 0.0f, 0.0f}.Normalized(), Vector3::Right(), kTolerance);
}

TEST(MathVector, AxesFormTheLeftHandedBasis) {
    EXPECT_EQ(Cross(Vector3::Right(), Vector3::Up()), Vector3::Forward());
    EXPECT_EQ(Cross(Vector3::Up(), Vector3::Forward()), Vector3::Right());
    EXPECT_EQ(Cross(Vector3::Forward(), Vector3::Right()), Vector3::Up());
    EXPECT_EQ(Scale({1, 2, 3}, {4, 5, 6}), (Vector3{4, 10, 18}));
}

// ---- quaternions ------------------------------------------------------------------------------

TEST(MathQuaternion, QuarterTurnsAboutEachAxis) {
    // A positive quarter turn about up takes forward to right, which is clockwise seen from above.
    // The next two cases fix the sign for the other axes.
    test::ExpectNear(Quaternion::AngleAxis(90.0f, Vector3::Up()).Rotate(Vector3::Forward()), Vector3::Right(),
                     kTolerance);
    test::ExpectNear(Quaternion::AngleAxis(90.0f, Vector3::Right()).Rotate(Vector3::Up()), Vector3::Forward(),
                     kTolerance);
    test::ExpectNear(Quaternion::AngleAxis(90.0f, Vector3::Forward()).Rotate(Vector3::Right()), Vector3::Up(),
                     kTolerance);
    test::ExpectNear(Quaternion::AngleAxis(-90.0f, Vector3::Up()).Rotate(Vector3::Forward()), -Vector3::Right(),
                     kTolerance);
    test::ExpectNear(Quaternion::AngleAxis(180.0f, Vector3::Up()).Rotate({1, 2, 3}), {-1, 2, -3}, kTolerance);
}

TEST(MathQuaternion, AngleAxisNormalisesTheAxis) {
    const Quaternion unit = Quaternion::AngleAxis(40.0f, {0.0f, 0.6f, 0.8f});
    // The axis has length 5, and dividing by it gives {0, 0.6, 0.8}, the unit axis above.
    const Quaternion longAxis = Quaternion::AngleAxis(40.0f, {0.0f, 3.0f, 4.0f});
    EXPECT_NEAR(longAxis.x, unit.x, 1e-6f);
    EXPECT_NEAR(longAxis.y, unit.y, 1e-6f);
    EXPECT_NEAR(longAxis.z, unit.z, 1e-6f);
    EXPECT_NEAR(longAxis.w, unit.w, 1e-6f);
    EXPECT_NEAR(unit.x * unit.x + unit.y * unit.y + unit.z * unit.z + unit.w * unit.w, 1.0f, 1e-6f);
}

// Euler applies z first, then x, then y; each case below comes out elsewhere in any other order.
TEST(MathQuaternion, EulerTurnsZThenXThenY) {
    // The z angle is 0, x takes up to forward, then y takes forward to right.
    test::ExpectNear(Quaternion::Euler(90.0f, 90.0f, 0.0f).Rotate(Vector3::Up()), Vector3::Right(),
                     kTolerance);  // y first: forward
    // z takes right to up, then x takes up to forward.
    test::ExpectNear(Quaternion::Euler(90.0f, 0.0f, 90.0f).Rotate(Vector3::Right()), Vector3::Forward(),
                     kTolerance);  // x first: up
    // z takes right to up, which the turn about y leaves alone.
    test::ExpectNear(Quaternion::Euler(0.0f, 90.0f, 90.0f).Rotate(Vector3::Right()), Vector3::Up(),
                     kTolerance);  // y first: -forward
    test::ExpectNear(Quaternion::Euler(0.0f, 0.0f, 0.0f).Rotate({1, 2, 3}), {1, 2, 3}, kTolerance);
}

TEST(MathQuaternion, ProductsComposeAndInversesUndo) {
    for (const Quaternion& a : kRotations) {
        // For a unit quaternion the conjugate product has w equal to the squared length, so it
        // comes out as +1 and the sign can be checked as well.
        const Quaternion undone = a.Inverse() * a;
        EXPECT_NEAR(undone.x, 0.0f, 1e-6f);
        EXPECT_NEAR(undone.y, 0.0f, 1e-6f);
        EXPECT_NEAR(undone.z, 0.0f, 1e-6f);
        EXPECT_NEAR(undone.w, 1.0f, 1e-6f);
        for (const Quaternion& b : kRotations)
            for (const Vector3& v : kPoints) {
                // Rounding error grows with the size of the coordinates. For the point about 100.8
                // units out this allows roughly 1e-3, and for the origin 1e-5.
                const float tolerance = 1e-5f * (1.0f + v.Magnitude());
                test::ExpectNear((a * b).Rotate(v), a.Rotate(b.Rotate(v)), tolerance);  // b first, then a
                test::ExpectNear(a.Inverse().Rotate(a.Rotate(v)), v, tolerance);
                EXPECT_NEAR(a.Rotate(v).Magnitude(), v.Magnitude(), tolerance) << "a rotation keeps lengths";
            }
    }
}

// ---- matrices ---------------------------------------------------------------------------------

TEST(MathMatrix, ColumnMajorWithTheTranslationInTheLastColumn) {
    const Matrix4x4 m = Matrix4x4::TRS({1, 2, 3}, Quaternion::Identity(), {4, 5, 6});
    // Read this four floats at a time, one column each: the scaled axes first, then the
    // translation at indices 12 to 14. At(0, 3) is therefore m[12].
    const float expected[16] = {4, 0, 0, 0, 0, 5, 0, 0, 0, 0, 6, 0, 1, 2, 3, 1};
    for (int i = 0; i < 16; ++i) EXPECT_EQ(m.m[i], expected[i]) << "m[" << i << "]";
    EXPECT_EQ(m.At(0, 3), 1.0f);
    EXPECT_EQ(m.At(1, 3), 2.0f);
    const Matrix4x4 identity;
    // The diagonal sits at indices 0, 5, 10 and 15, the multiples of 5.
    for (int i = 0; i < 16; ++i) EXPECT_EQ(identity.m[i], i % 5 == 0 ? 1.0f : 0.0f);
}

TEST(MathMatrix, TrsScalesThenRotatesThenTranslates) {
    const Vector3 t{1.5f, -2.0f, 7.0f};
    const Vector3 s{2.0f, 0.5f, 4.0f};
    for (const Quaternion& r : kRotations) {
        const Matrix4x4 m = Matrix4x4::TRS(t, r, s);
        for (const Vector3& p : kPoints) {
            // 4 is the largest scale factor, so the bound covers the longest the scaled point can
            // get, plus the translation added to it.
            const float tolerance = 1e-5f * (1.0f + p.Magnitude() * 4.0f + t.Magnitude());
            test::ExpectNear(m.MultiplyPoint3x4(p), t + r.Rotate(Scale(p, s)), tolerance);
            test::ExpectNear(m.MultiplyPoint(p), m.MultiplyPoint3x4(p), tolerance);  // an affine matrix has w = 1
            test::ExpectNear(m.MultiplyVector(p), r.Rotate(Scale(p, s)),
                             tolerance);  // no translation for directions
        }
    }
}

TEST(MathMatrix, InverseUndoesTheTransform) {
    const Vector3 t{1.5f, -2.0f, 7.0f};
    const Vector3 s{2.0f, 0.5f, 4.0f};
    for (const Quaternion& r : kRotations) {
        const Matrix4x4 m = Matrix4x4::TRS(t, r, s);
        const Matrix4x4 inverse = m.Inverse();
        // Both products are checked, so the inverse must work from the left and from the right.
        ExpectIdentity(inverse * m);
        ExpectIdentity(m * inverse);
        for (const Vector3& p : kPoints)
            test::ExpectNear(inverse.MultiplyPoint3x4(m.MultiplyPoint3x4(p)), p, 1e-4f * (1.0f + p.Magnitude()));
    }
    // A projection is not affine; its inverse undoes it as well.
    const Matrix4x4 projection = Matrix4x4::Perspective(60.0f, 16.0f / 9.0f, 0.3f, 1000.0f);
    ExpectIdentity(projection.Inverse() * projection, 1e-4f);
}

TEST(MathMatrix, SingularMatrixInvertsToTheIdentity) {
    Matrix4x4 zero;
    for (float& v : zero.m) v = 0.0f;
    ExpectIdentity(zero.Inverse(), 0.0f);
    // A y scale of 0 flattens space onto a plane. The determinant is 0, and the result must be the
    // plain identity, without the translation.
    const Matrix4x4 flat = Matrix4x4::TRS({1, 2, 3}, Quaternion::Identity(), {1, 0, 1});
    ExpectIdentity(flat.Inverse(), 0.0f);
}

// GL clip space: the near plane goes to z = -1, the far plane to +1, the frame's edges to +-1.
TEST(MathMatrix, PerspectiveMapsTheFrustumToClipSpace) {
    const Matrix4x4 p = Matrix4x4::Perspective(90.0f, 2.0f, 1.0f, 11.0f);
    test::ExpectNear(p.MultiplyPoint({0, 0, -1}), {0, 0, -1}, kTolerance);
    test::ExpectNear(p.MultiplyPoint({0, 0, -11}), {0, 0, 1}, kTolerance);
    // A 90 degree view reaches as far up as it is deep, so at depth 1 the corner is at y = 1, and
    // aspect 2 puts it at x = 2.
    test::ExpectNear(p.MultiplyPoint({2, 1, -1}), {1, 1, -1}, kTolerance);  // 90 degrees high, twice as wide
    // At depth 5 the half extents are 10 and 5, so this is the lower left corner. Its z must equal
    // that on the axis, since depth doesn't depend on x or y.
    test::ExpectNear(p.MultiplyPoint({-10, -5, -5}), {-1, -1, p.MultiplyPoint({0, 0, -5}).z}, kTolerance);
    EXPECT_EQ(p.Multiply({0, 0, -5, 1}).w, 5.0f) << "w is the depth along -z";
}

TEST(MathMatrix, OrthographicMapsTheBoxToClipSpace) {
    const Matrix4x4 o = Matrix4x4::Orthographic(-4, 4, -2, 2, 1, 11);
    test::ExpectNear(o.MultiplyPoint({4, 2, -1}), {1, 1, -1}, kTolerance);
    test::ExpectNear(o.MultiplyPoint({-4, -2, -11}), {-1, -1, 1}, kTolerance);
    // Depth 6 is halfway between 1 and 11. Orthographic depth is linear, so it lands on z = 0.
    test::ExpectNear(o.MultiplyPoint({0, 0, -6}), {0, 0, 0}, kTolerance);
}

TEST(MathMatrix, PointWithWZeroIsNotDivided) {
    Matrix4x4 m;
    m.At(3, 3) = 0.0f;  // every point gets w = 0
    // Dividing by w would give infinities here; x, y and z must come back as they are.
    EXPECT_EQ(m.MultiplyPoint({1, 2, 3}), (Vector3{1, 2, 3}));
}

}  // namespace
}  // namespace squish
