// Plain geometry shared by rendering and physics: rays, axis-aligned boxes, rectangles and the
// ray intersection primitives the ray casts are built from. No engine types here.
#pragma once

#include <limits>

#include "platform/base/math.h"

namespace squish {

inline constexpr float kInfinity = std::numeric_limits<float>::infinity();

// A half line. `direction` is unit length when it comes from a camera or Ray::Make.
struct Ray {
    Vector3 origin;
    Vector3 direction = Vector3::Forward();

    [[nodiscard]] constexpr Vector3 GetPoint(float distance) const { return origin + direction * distance; }
    // A ray from `from` along `towards` (normalised here).
    [[nodiscard]] static Ray Make(Vector3 from, Vector3 towards) { return {from, towards.Normalized()}; }
};

// An axis-aligned box given by its centre and half size.
struct Bounds {
    Vector3 center;
    Vector3 extents;  // half the size along each axis, never negative

    [[nodiscard]] static constexpr Bounds FromMinMax(Vector3 min, Vector3 max) {
        return {(min + max) * 0.5f, (max - min) * 0.5f};
    }
    [[nodiscard]] constexpr Vector3 min() const { return center - extents; }
    [[nodiscard]] constexpr Vector3 max() const { return center + extents; }
    [[nodiscard]] constexpr Vector3 size() const { return extents * 2.0f; }
    void SetMinMax(Vector3 min, Vector3 max) { *this = FromMinMax(min, max); }
    // Grows the box to hold `point` (or `other`).
    void Encapsulate(Vector3 point);
    void Encapsulate(const Bounds& other);
    [[nodiscard]] bool Contains(Vector3 point) const;
    [[nodiscard]] bool Intersects(const Bounds& other) const;
    // Distance along `ray` to the box's surface, or 0 when the origin is inside; false on a miss.
    [[nodiscard]] bool IntersectRay(const Ray& ray, float& distance) const;
    constexpr bool operator==(const Bounds&) const = default;
};

// A rectangle in pixels or normalised units; origin at the lower left.
struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    [[nodiscard]] constexpr float xMin() const { return x; }
    [[nodiscard]] constexpr float yMin() const { return y; }
    [[nodiscard]] constexpr float xMax() const { return x + width; }
    [[nodiscard]] constexpr float yMax() const { return y + height; }
    [[nodiscard]] constexpr Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    [[nodiscard]] constexpr bool Contains(Vector2 p) const {
        return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height;
    }
    constexpr bool operator==(const Rect&) const = default;
};

// =============================================================================================
// Ray intersection primitives
// =============================================================================================
// All take the ray's parameter t as the distance when the direction is unit length; they work
// as well with a non-unit direction (t is then in units of the direction's length), which is how
// ray casts run in a collider's local frame without renormalising.

// Moeller-Trumbore, two-sided. On a hit with t in [0, maxT] gives t and the barycentric
// coordinates (u, v) of the point: p = a * (1 - u - v) + b * u + c * v.
[[nodiscard]] bool IntersectRayTriangle(const Ray& ray, Vector3 a, Vector3 b, Vector3 c, float maxT, float& t, float& u,
                                        float& v);

// Slab test against the box [min, max]. `t` is the entry parameter and `axis` the slab it
// entered through (0 x, 1 y, 2 z) with `sign` -1 for the min face, +1 for the max face. A ray
// that starts inside the box gives false (a collider does not see a ray cast from within it).
[[nodiscard]] bool IntersectRayBox(const Ray& ray, Vector3 min, Vector3 max, float maxT, float& t, int& axis,
                                   float& sign);

// Entry into the sphere; false when the origin is inside or the sphere is behind or beyond maxT.
[[nodiscard]] bool IntersectRaySphere(const Ray& ray, Vector3 center, float radius, float maxT, float& t);

}  // namespace squish
