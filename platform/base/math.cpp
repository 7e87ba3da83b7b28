/*
 * Builds rotations and 4x4 transforms and applies them to column vectors, so in a product the
 * right-hand factor acts first. Angles come in as degrees and are turned into radians here. The
 * matrix builders fill entries through At(row, col), while Inverse works on the flat array.
 * Quaternion code expects unit quaternions and does not renormalise them.
 */
#include "platform/base/math.h"

namespace squish {

namespace {
constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;
}

// A quaternion holds half the angle: 90 degrees about Up gives (0, 0.7071, 0, 0.7071). An axis too
// short to normalise gives a zero vector part, and Rotate then returns its input unchanged.
Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
    Vector3 n = axis.Normalized();
    float half = degrees * kDegToRad * 0.5f;
    float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quaternion Quaternion::Euler(float xDegrees, float yDegrees, float zDegrees) {
    // Applied to a vector: z first, then x, then y.
    Quaternion qx = AngleAxis(xDegrees, Vector3::Right());
    Quaternion qy = AngleAxis(yDegrees, Vector3::Up());
    Quaternion qz = AngleAxis(zDegrees, Vector3::Forward());
    // Order matters: Euler(90, 90, 0) takes (0, 0, 1) to (0, -1, 0) by the x turn, and the y turn
    // leaves it there. With y first the result would be (1, 0, 0).
    return qy * qx * qz;
}

Vector3 Quaternion::Rotate(Vector3 v) const {
    // v' = v + 2w (q x v) + 2 q x (q x v)
    Vector3 q{x, y, z};
    // The doubled cross product serves both terms, which avoids building a matrix. The formula
    // holds only for a unit quaternion.
    Vector3 t = Cross(q, v) * 2.0f;
    return v + t * w + Cross(q, t);
}

// Each of the first three columns is a rotated axis times its scale, so a point is scaled, then
// rotated, then moved: with no rotation, scale 2 and t = (5, 0, 0), the point (1, 0, 0) lands on
// (7, 0, 0).
Matrix4x4 Matrix4x4::TRS(Vector3 t, Quaternion r, Vector3 s) {
    float xx = r.x * r.x, yy = r.y * r.y, zz = r.z * r.z;
    float xy = r.x * r.y, xz = r.x * r.z, yz = r.y * r.z;
    float wx = r.w * r.x, wy = r.w * r.y, wz = r.w * r.z;
    Matrix4x4 m;
    m.At(0, 0) = (1.0f - 2.0f * (yy + zz)) * s.x;
    m.At(1, 0) = (2.0f * (xy + wz)) * s.x;
    m.At(2, 0) = (2.0f * (xz - wy)) * s.x;
    m.At(3, 0) = 0.0f;
    m.At(0, 1) = (2.0f * (xy - wz)) * s.y;
    m.At(1, 1) = (1.0f - 2.0f * (xx + zz)) * s.y;
    m.At(2, 1) = (2.0f * (yz + wx)) * s.y;
    m.At(3, 1) = 0.0f;
    m.At(0, 2) = (2.0f * (xz + wy)) * s.z;
    m.At(1, 2) = (2.0f * (yz - wx)) * s.z;
    m.At(2, 2) = (1.0f - 2.0f * (xx + yy)) * s.z;
    m.At(3, 2) = 0.0f;
    m.At(0, 3) = t.x;
    m.At(1, 3) = t.y;
    m.At(2, 3) = t.z;
    m.At(3, 3) = 1.0f;
    return m;
}

Matrix4x4 Matrix4x4::Perspective(float fovYDegrees, float aspect, float zNear, float zFar) {
    // GL clip space of a right-handed view that looks down -z.
    float f = 1.0f / std::tan(fovYDegrees * kDegToRad * 0.5f);
    Matrix4x4 m;
    // A new matrix is the identity; its 1 at (3, 3) would otherwise be added to w.
    for (float& v : m.m) v = 0.0f;
    m.At(0, 0) = f / aspect;
    m.At(1, 1) = f;
    // These two terms map the near plane to -1 and the far plane to 1 after the divide by w. With
    // near 1 and far 3 they are -2 and -3: z = -1 gives -1 / 1, z = -3 gives 3 / 3. The planes
    // must differ.
    m.At(2, 2) = (zFar + zNear) / (zNear - zFar);
    m.At(2, 3) = (2.0f * zFar * zNear) / (zNear - zFar);
    // Makes w = -z, the distance in front of the viewer, so the later divide shrinks far things.
    m.At(3, 2) = -1.0f;
    return m;
}

// Keeps the identity's last row, so w stays 1 and nothing shrinks with distance. Left 0 and right
// 800 send x = 0 to -1 and x = 800 to 1. Opposite sides must differ, since each difference is a
// divisor.
Matrix4x4 Matrix4x4::Orthographic(float left, float right, float bottom, float top, float zNear, float zFar) {
    Matrix4x4 m;
    m.At(0, 0) = 2.0f / (right - left);
    m.At(1, 1) = 2.0f / (top - bottom);
    m.At(2, 2) = -2.0f / (zFar - zNear);
    m.At(0, 3) = -(right + left) / (right - left);
    m.At(1, 3) = -(top + bottom) / (top - bottom);
    m.At(2, 3) = -(zFar + zNear) / (zFar - zNear);
    return m;
}

Matrix4x4 Matrix4x4::operator*(const Matrix4x4& o) const {
    Matrix4x4 r;
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col) {
            float s = 0.0f;
            // Adds in rising k; another order could change the last bits of the result.
            for (int k = 0; k < 4; ++k) s += At(row, k) * o.At(k, col);
            r.At(row, col) = s;
        }
    return r;
}

// Ignores the last row, so it matches MultiplyPoint only where that row is 0, 0, 0, 1, as TRS and
// Orthographic leave it.
Vector3 Matrix4x4::MultiplyPoint3x4(Vector3 p) const {
    return {At(0, 0) * p.x + At(0, 1) * p.y + At(0, 2) * p.z + At(0, 3),
            At(1, 0) * p.x + At(1, 1) * p.y + At(1, 2) * p.z + At(1, 3),
            At(2, 0) * p.x + At(2, 1) * p.y + At(2, 2) * p.z + At(2, 3)};
}

Vector3 Matrix4x4::MultiplyPoint(Vector3 p) const {
    Vector4 r = Multiply({p.x, p.y, p.z, 1.0f});
    // With w = 0 there is no finite point; the coordinates are returned undivided.
    float w = r.w != 0.0f ? 1.0f / r.w : 1.0f;
    return {r.x * w, r.y * w, r.z * w};
}

// Leaves out the translation, as suits directions; scale still applies, so a unit vector may
// change length.
Vector3 Matrix4x4::MultiplyVector(Vector3 v) const {
    return {At(0, 0) * v.x + At(0, 1) * v.y + At(0, 2) * v.z, At(1, 0) * v.x + At(1, 1) * v.y + At(1, 2) * v.z,
            At(2, 0) * v.x + At(2, 1) * v.y + At(2, 2) * v.z};
}

Vector4 Matrix4x4::Multiply(Vector4 v) const {
    return {At(0, 0) * v.x + At(0, 1) * v.y + At(0, 2) * v.z + At(0, 3) * v.w,
            At(1, 0) * v.x + At(1, 1) * v.y + At(1, 2) * v.z + At(1, 3) * v.w,
            At(2, 0) * v.x + At(2, 1) * v.y + At(2, 2) * v.z + At(2, 3) * v.w,
            At(3, 0) * v.x + At(3, 1) * v.y + At(3, 2) * v.z + At(3, 3) * v.w};
}

Matrix4x4 Matrix4x4::Inverse() const {
    // Cofactor expansion; a singular matrix gives the identity.
    const float* a = m;
    float inv[16];
    // inv collects the cofactors already transposed, so only the division by the determinant
    // remains. The index pattern holds for row-major and column-major storage alike, because the
    // inverse of a transpose is the transpose of the inverse.
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
             a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] -
             a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
             a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] -
              a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] -
             a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
             a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
             a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
              a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
             a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
             a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
              a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
              a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] -
             a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
             a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
              a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] + a[8] * a[1] * a[6] -
              a[8] * a[2] * a[5];
    // Expands along the first column, reusing four cofactors computed above.
    float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
    Matrix4x4 r;
    // r is still the identity here. The test is exact, so a nearly singular matrix is inverted and
    // may give huge entries.
    if (det == 0.0f) return r;
    float invDet = 1.0f / det;
    // For a uniform scale of 2, det is 8 and inv[0] is 4, giving 0.5.
    for (int i = 0; i < 16; ++i) r.m[i] = inv[i] * invDet;
    return r;
}

}  // namespace squish
