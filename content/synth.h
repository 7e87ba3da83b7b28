// Building blocks the procedural sounds share: a seeded noise source that gives the same sequence
// everywhere, a state-variable filter, fades, and the step that turns a signal into a clip. Internal to content/.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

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

// Filters one period of a periodic signal as if it had always been playing: the filter first
// settles on the period's last 0.2 s (each filter here forgets its start within a few ms: after
// 0.2 s what is left is far below one 24-bit step), then writes the output. The result is
// periodic too, so the seam is as smooth as the rest.
inline void FilterCircular(std::vector<double>& x, Pass pass, double cutoffHz, double q = 0.7071) {
    Svf f;
    f.Set(cutoffHz, q);
    const size_t settle = std::min(x.size(), static_cast<size_t>(0.2 * kRate));
    for (size_t i = x.size() - settle; i < x.size(); ++i) f.Process(x[i]);
    for (double& v : x) v = Take(f.Process(v), pass);
}

// 0 -> 1 over `frames` with a raised cosine (no corner, so no click).
inline double RaisedCosine(int i, int frames) {
    if (frames <= 0 || i >= frames) return 1.0;
    return 0.5 - 0.5 * std::cos(kPi * static_cast<double>(i) / static_cast<double>(frames));
}

inline int Frames(double seconds) { return static_cast<int>(std::lround(seconds * kRate)); }

// Fades the last `frames` frames to exactly zero.
inline void FadeOut(std::vector<double>& x, int frames) {
    const int n = static_cast<int>(x.size());
    frames = std::min(frames, n);
    for (int i = 0; i < frames; ++i) x[static_cast<size_t>(n - 1 - i)] *= RaisedCosine(i, frames);
}

inline void RemoveMean(std::vector<double>& x) {
    if (x.empty()) return;
    double sum = 0.0;
    for (double v : x) sum += v;
    const double mean = sum / static_cast<double>(x.size());
    for (double& v : x) v -= mean;
}

inline std::shared_ptr<AudioClip> Finish(std::string name, const std::vector<double>& x) {
    double peak = 0.0;
    for (double v : x) peak = std::max(peak, std::fabs(v));
    const double gain = peak > 0.0 ? static_cast<double>(kSoundPeak) / peak : 0.0;
    std::vector<float> samples(x.size());
    for (size_t i = 0; i < x.size(); ++i) samples[i] = static_cast<float>(x[i] * gain);
    return AudioClip::Create(std::move(name), std::move(samples), 1, kSoundRate);
}

}  // namespace squish::synth
