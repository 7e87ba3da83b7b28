// Overlap of two collider shapes (spheres and oriented boxes) with a contact point and normal.
#include <cmath>

#include "platform/physics/physics3d.h"

namespace squish {

namespace {

using Kind = ColliderShape::Kind;

// The point of box `b` nearest to `p` (p itself when inside).
Vector3 ClosestOnBox(const ColliderShape& b, Vector3 p) {
    const Vector3 d = p - b.center;
    Vector3 q = b.center;
    for (int i = 0; i < 3; ++i) {
        float s = Dot(d, b.axes[i]);
        const float h = b.halfExtents[i];
        s = s < -h ? -h : (s > h ? h : s);
        q += b.axes[i] * s;
    }
    return q;
}

bool SphereSphere(const ColliderShape& a, const ColliderShape& b, Vector3& point, Vector3& normal) {
    const Vector3 d = a.center - b.center;
    const float dist = d.Magnitude();
    if (dist > a.radius + b.radius) return false;
    normal = dist > 0.0f ? d / dist : Vector3::Up();
    // Midway between the two surfaces along the line of centres.
    point = ((b.center + normal * b.radius) + (a.center - normal * a.radius)) * 0.5f;
    return true;
}

// Sphere `s` against box `b`; the normal points from the box towards the sphere.
bool SphereBox(const ColliderShape& s, const ColliderShape& b, Vector3& point, Vector3& normal) {
    const Vector3 q = ClosestOnBox(b, s.center);
    const Vector3 d = s.center - q;
    const float dist = d.Magnitude();
    if (dist > s.radius) return false;
    if (dist > 0.0f) {
        normal = d / dist;
        point = q;
        return true;
    }
    // Centre inside the box: leave through the nearest face.
    const Vector3 local = s.center - b.center;
    int axis = 0;
    float best = kInfinity, side = 1.0f;
    for (int i = 0; i < 3; ++i) {
        const float c = Dot(local, b.axes[i]);
        const float depth = b.halfExtents[i] - std::fabs(c);
        if (depth < best) {
            best = depth;
            axis = i;
            side = c < 0.0f ? -1.0f : 1.0f;
        }
    }
    normal = b.axes[axis] * side;
    point = s.center + normal * best;
    return true;
}

// Separating axes of two oriented boxes: 3 + 3 face normals and 9 edge cross products. The normal
// is the axis of least penetration, pointing from b towards a.
bool BoxBox(const ColliderShape& a, const ColliderShape& b, Vector3& point, Vector3& normal) {
    const Vector3 between = a.center - b.center;
    float bestDepth = kInfinity;
    Vector3 bestAxis = Vector3::Up();
    auto test = [&](Vector3 axis) {
        const float len = axis.Magnitude();
        if (len < 1e-6f) return true;  // parallel edges: the face axes decide
        axis = axis / len;
        float ra = 0.0f, rb = 0.0f;
        for (int i = 0; i < 3; ++i) {
            ra += a.halfExtents[i] * std::fabs(Dot(a.axes[i], axis));
            rb += b.halfExtents[i] * std::fabs(Dot(b.axes[i], axis));
        }
        const float dist = Dot(between, axis);
        const float depth = ra + rb - std::fabs(dist);
        if (depth < 0.0f) return false;
        if (depth < bestDepth) {
            bestDepth = depth;
            bestAxis = dist < 0.0f ? -axis : axis;
        }
        return true;
    };
    for (int i = 0; i < 3; ++i)
        if (!test(a.axes[i]) || !test(b.axes[i])) return false;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            if (!test(Cross(a.axes[i], b.axes[j]))) return false;
    normal = bestAxis;
    // Midway between each box's point nearest to the other's centre.
    point = (ClosestOnBox(a, b.center) + ClosestOnBox(b, a.center)) * 0.5f;
    return true;
}

}  // namespace

bool Physics::Overlap(const ColliderShape& a, const ColliderShape& b, Vector3& point, Vector3& normal) {
    if (a.kind == Kind::Sphere && b.kind == Kind::Sphere) return SphereSphere(a, b, point, normal);
    if (a.kind == Kind::Sphere) return SphereBox(a, b, point, normal);
    if (b.kind == Kind::Sphere) {
        if (!SphereBox(b, a, point, normal)) return false;
        normal = -normal;
        return true;
    }
    return BoxBox(a, b, point, normal);
}

}  // namespace squish
