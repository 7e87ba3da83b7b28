/*
 * Box growth and containment work on corners recomputed from centre and half size. The three free
 * ray tests share one contract: they reject early, accept t only within [0, maxT], and write their
 * outputs only on a hit. Bounds::IntersectRay sits on top of the slab test and answers an inside
 * origin itself, because the slab test calls that a miss.
 */
#include "platform/base/geometry.h"

#include <cmath>

namespace squish {

// Goes through the corners, so the centre moves too: x from -1 to 1 grown to hold 3 becomes centre
// 1, extent 2.
void Bounds::Encapsulate(Vector3 point) {
    Vector3 lo = min(), hi = max();
    lo = {std::fmin(lo.x, point.x), std::fmin(lo.y, point.y), std::fmin(lo.z, point.z)};
    hi = {std::fmax(hi.x, point.x), std::fmax(hi.y, point.y), std::fmax(hi.z, point.z)};
    SetMinMax(lo, hi);
}

void Bounds::Encapsulate(const Bounds& other) {
    Encapsulate(other.min());
    Encapsulate(other.max());
}

bool Bounds::Contains(Vector3 point) const {
    Vector3 lo = min(), hi = max();
    return point.x >= lo.x && point.x <= hi.x && point.y >= lo.y && point.y <= hi.y && point.z >= lo.z &&
           point.z <= hi.z;
}

// Boxes overlap only if their intervals overlap on all three axes; the inclusive comparisons make
// touching faces count.
bool Bounds::Intersects(const Bounds& other) const {
    Vector3 a0 = min(), a1 = max(), b0 = other.min(), b1 = other.max();
    return a0.x <= b1.x && a1.x >= b0.x && a0.y <= b1.y && a1.y >= b0.y && a0.z <= b1.z && a1.z >= b0.z;
}

bool Bounds::IntersectRay(const Ray& ray, float& distance) const {
    if (Contains(ray.origin)) {
        distance = 0.0f;
        return true;
    }
    int axis = 0;
    float sign = 0.0f;
    return IntersectRayBox(ray, min(), max(), kInfinity, distance, axis, sign);
}

bool IntersectRayTriangle(const Ray& ray, Vector3 a, Vector3 b, Vector3 c, float maxT, float& t, float& u, float& v) {
    // Parallel rays and triangles of no area give det = 0 and no hit.
    Vector3 e1 = b - a;
    Vector3 e2 = c - a;
    Vector3 p = Cross(ray.direction, e2);
    float det = Dot(e1, p);
    // Only zero is rejected, not a negative det, so both faces of the triangle can be hit.
    if (det == 0.0f) return false;
    float inv = 1.0f / det;
    Vector3 s = ray.origin - a;
    float uu = Dot(s, p) * inv;
    if (uu < 0.0f || uu > 1.0f) return false;
    Vector3 q = Cross(s, e1);
    float vv = Dot(ray.direction, q) * inv;
    if (vv < 0.0f || uu + vv > 1.0f) return false;
    float tt = Dot(e2, q) * inv;
    if (tt < 0.0f || tt > maxT) return false;
    t = tt;
    u = uu;
    v = vv;
    return true;
}

bool IntersectRayBox(const Ray& ray, Vector3 min, Vector3 max, float maxT, float& t, int& axis, float& sign) {
    float tEnter = -kInfinity;
    float tExit = kInfinity;
    int enterAxis = -1;
    float enterSign = 0.0f;
    for (int i = 0; i < 3; ++i) {
        float o = ray.origin[i];
        float d = ray.direction[i];
        // A ray parallel to the slab never crosses its faces, and 1 / d would be infinite, so the
        // origin alone decides.
        if (d == 0.0f) {
            if (o < min[i] || o > max[i]) return false;
            continue;
        }
        float inv = 1.0f / d;
        float t0 = (min[i] - o) * inv;
        float t1 = (max[i] - o) * inv;
        float s = -1.0f;  // entering through the min face when moving up the axis
        // Moving down the axis meets the max face first. From 5 with direction -1, the slab [0, 2]
        // gives t0 = 5 and t1 = 3; swapped, the ray enters at 3 with sign +1.
        if (t0 > t1) {
            float tmp = t0;
            t0 = t1;
            t1 = tmp;
            s = 1.0f;
        }
        // The last slab entered is the entry into the box; on a tie the lower axis keeps it.
        if (t0 > tEnter) {
            tEnter = t0;
            enterAxis = i;
            enterSign = s;
        }
        if (t1 < tExit) tExit = t1;
        if (tEnter > tExit) return false;
    }
    // Starting inside (tEnter < 0 <= tExit) or behind the ray is not a hit.
    if (enterAxis < 0 || tEnter < 0.0f || tEnter > maxT) return false;
    t = tEnter;
    axis = enterAxis;
    sign = enterSign;
    return true;
}

bool IntersectRaySphere(const Ray& ray, Vector3 center, float radius, float maxT, float& t) {
    // |o + t d - c|^2 = r^2 with a = d.d: a t^2 + 2 b t + c = 0.
    Vector3 m = ray.origin - center;
    float a = Dot(ray.direction, ray.direction);
    float b = Dot(m, ray.direction);
    float c = Dot(m, m) - radius * radius;
    if (c <= 0.0f || a == 0.0f) return false;  // inside or on the surface, or no direction
    if (b > 0.0f) return false;                // pointing away
    float disc = b * b - a * c;
    if (disc < 0.0f) return false;
    // The smaller root is the entry. From (0, 0, -5) along +z with radius 1 at the origin: a = 1,
    // b = -5, c = 24, disc = 1, so t = 4.
    float tt = (-b - std::sqrt(disc)) / a;
    if (tt < 0.0f || tt > maxT) return false;
    t = tt;
    return true;
}

}  // namespace squish
