// The engine's one random source: seedable, the same sequence on every machine.
#pragma once

#include <cstdint>

namespace squish {

class Random {
public:
    explicit Random(std::uint64_t seed = 0x5eed5eedULL) { Seed(seed); }
    void Seed(std::uint64_t seed);
    // Uniform integer from [min, max); returns min when the range is empty.
    int Range(int min, int max);
    // Uniform float from [min, max], both ends included.
    float Range(float min, float max);
    // Uniform float from [0, 1].
    float value() { return Range(0.0f, 1.0f); }

private:
    std::uint64_t Next();
    std::uint64_t state_ = 0;
};

}  // namespace squish
