// Per-vertex vectors stored as three float columns (all x, then all y, then all z): the layout
// the soft-body kernels sweep without shuffling. Code that thinks in Vector3 reads and writes an
// element through a small reference (`columns[i].x = ...`, `Vector3 v = columns[i]`).
#pragma once

#include <cassert>
#include <cstddef>
#include <span>
#include <vector>

#include "platform/base/simd/cache_line_vector.h"
#include "platform/base/simd/column_pointers.h"
#include "platform/engine.h"

namespace squish {

// One element of a Vector3Columns, by reference.
struct Vector3Ref {
    float& x;
    float& y;
    float& z;

    Vector3Ref(float& x_, float& y_, float& z_) : x(x_), y(y_), z(z_) {}
    // Copying makes another reference to the same element; assigning writes the element.
    Vector3Ref(const Vector3Ref&) = default;
    operator Vector3() const { return {x, y, z}; }
    Vector3Ref& operator=(Vector3 v) {
        x = v.x;
        y = v.y;
        z = v.z;
        return *this;
    }
    Vector3Ref& operator=(const Vector3Ref& o) { return *this = static_cast<Vector3>(o); }
};

struct ConstVector3Ref {
    const float& x;
    const float& y;
    const float& z;

    operator Vector3() const { return {x, y, z}; }
};

class Vector3Columns {
public:
    Vector3Columns() = default;
    explicit Vector3Columns(std::span<const Vector3> values) { Assign(values); }

    // Replaces the contents (allocates only when the length changes).
    void Assign(std::span<const Vector3> values) {
        Resize(values.size());
        for (size_t i = 0; i < values.size(); ++i) {
            x_[i] = values[i].x;
            y_[i] = values[i].y;
            z_[i] = values[i].z;
        }
    }
    // `count` zero vectors.
    void AssignZero(size_t count) {
        x_.assign(count, 0.0f);
        y_.assign(count, 0.0f);
        z_.assign(count, 0.0f);
    }

    [[nodiscard]] size_t size() const { return x_.size(); }
    [[nodiscard]] bool empty() const { return x_.empty(); }

    [[nodiscard]] Vector3Ref operator[](size_t i) {
        assert(i < size() && "Vector3Columns: index out of range");
        return {x_[i], y_[i], z_[i]};
    }
    [[nodiscard]] ConstVector3Ref operator[](size_t i) const {
        assert(i < size() && "Vector3Columns: index out of range");
        return {x_[i], y_[i], z_[i]};
    }

    // A copy as one Vector3 array (for tests and tools; allocates).
    [[nodiscard]] std::vector<Vector3> ToVectors() const {
        std::vector<Vector3> out(size());
        for (size_t i = 0; i < size(); ++i) out[i] = {x_[i], y_[i], z_[i]};
        return out;
    }

    [[nodiscard]] ColumnPointers columns() { return {x_.data(), y_.data(), z_.data()}; }
    [[nodiscard]] ConstColumnPointers columns() const { return {x_.data(), y_.data(), z_.data()}; }

private:
    void Resize(size_t count) {
        x_.resize(count);
        y_.resize(count);
        z_.resize(count);
    }
    CacheLineVector<float> x_, y_, z_;
};

}  // namespace squish
