// Small maths the layout and the controls share: one axis of a vector or a rectangle (axis 0 is
// x, 1 is y), clamping to 0..1, a rectangle from two corners. Only this folder's sources use it.
#pragma once

#include <algorithm>

#include "platform/base/geometry.h"
#include "platform/base/math.h"

namespace squish {

inline float Clamp01(float v) { return std::min(std::max(v, 0.0f), 1.0f); }

inline float& Axis(Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }
inline float Axis(const Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }

// The rectangle's lower (left or bottom) edge and its extent along `axis`.
inline float AxisStart(const Rect& r, int axis) { return axis == 0 ? r.x : r.y; }
inline float AxisLength(const Rect& r, int axis) { return axis == 0 ? r.width : r.height; }

// Rectangle with non-negative size from two corners.
inline Rect FromCorners(Vector2 a, Vector2 b) {
    const float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    return {x0, y0, std::max(a.x, b.x) - x0, std::max(a.y, b.y) - y0};
}

}  // namespace squish
