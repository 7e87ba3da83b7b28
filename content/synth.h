// Building blocks the procedural sounds share: a seeded noise source that gives the same sequence
// everywhere, and a state-variable filter. Internal to content/.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "content/sounds.h"

namespace squish::synth {

inline constexpr double kPi = 3.14159265358979323846;
inline constexpr double kRate = static_cast<double>(kSoundRate);

// PCG32: small, fast and the same sequence everywhere for a seed.
class Rng {
public:
    explicit Rng(std::uint64_t seed) : state_(0), inc_((seed << 1u) | 1u) {
        Next();
        state_ += 0x853c49e6748fea9bULL ^ seed;
        Next();
    }
    std::uint32_t Next() {
        const std::uint64_t old = state_;
        state_ = old * 6364136223846793005ULL + inc_;
        const auto shifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
        const auto rot = static_cast<std::uint32_t>(old >> 59u);
        return (shifted >> rot) | (shifted << ((32u - rot) & 31u));
    }
    double Uniform() { return static_cast<double>(Next()) / 4294967296.0; }  // [0, 1)
    double Range(double lo, double hi) { return lo + (hi - lo) * Uniform(); }
    double Noise() { return Uniform() * 2.0 - 1.0; }  // [-1, 1)

private:
    std::uint64_t state_;
    std::uint64_t inc_;
};

// State-variable filter in its trapezoidal form: stable while its cutoff sweeps every sample.
class Svf {
public:
    struct Out {
        double low, band, high;
    };
    void Set(double cutoffHz, double q) {
        const double fc = std::min(cutoffHz, kRate * 0.45);
        const double g = std::tan(kPi * fc / kRate);
        k_ = 1.0 / q;
        a1_ = 1.0 / (1.0 + g * (g + k_));
        a2_ = g * a1_;
        a3_ = g * a2_;
    }
    Out Process(double v0) {
        const double v3 = v0 - ic2_;
        const double v1 = a1_ * ic1_ + a2_ * v3;
        const double v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
        ic1_ = 2.0 * v1 - ic1_;
        ic2_ = 2.0 * v2 - ic2_;
        return {v2, v1, v0 - k_ * v1 - v2};
    }

private:
    double ic1_ = 0.0, ic2_ = 0.0;
    double a1_ = 0.0, a2_ = 0.0, a3_ = 0.0, k_ = 1.0;
};

enum class Pass { Low, Band, High };

inline double Take(const Svf::Out& o, Pass pass) {
    return pass == Pass::Low ? o.low : (pass == Pass::Band ? o.band : o.high);
}

}  // namespace squish::synth
