// Three float columns of per-vertex vectors (all x, then all y, then all z), as raw pointers:
// how the vector loops of the engine and of the soft bodies are handed such data.
#pragma once

namespace squish {

// `+ i` points them at element i.
struct ColumnPointers {
    float* x = nullptr;
    float* y = nullptr;
    float* z = nullptr;

    ColumnPointers operator+(int i) const { return {x + i, y + i, z + i}; }
};
struct ConstColumnPointers {
    const float* x = nullptr;
    const float* y = nullptr;
    const float* z = nullptr;

    ConstColumnPointers operator+(int i) const { return {x + i, y + i, z + i}; }
};

}  // namespace squish
