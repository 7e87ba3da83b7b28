#include "content/sounds.h"

#include "content/synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

namespace squish {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kRate = static_cast<double>(kSoundRate);

// =============================================================================================
// Building blocks
// =============================================================================================

using synth::FadeOut;
using synth::FilterCircular;
using synth::Finish;
using synth::Frames;
using synth::Pass;
using synth::RaisedCosine;
using synth::RemoveMean;
using synth::Rng;
using synth::Svf;
using synth::Take;

// Filters a whole signal from rest.
void Filter(std::vector<double>& x, Pass pass, double cutoffHz, double q = 0.7071) {
    Svf f;
    f.Set(cutoffHz, q);
    for (double& v : x) v = Take(f.Process(v), pass);
}

// Takes out the mean of a one-shot without moving its ends off zero: subtracts a Hann window
// scaled to hold the whole mean. The window is smooth, so this adds nothing audible.
void RemoveDcWindowed(std::vector<double>& x) {
    const size_t n = x.size();
    if (n < 3) return;
    double sum = 0.0, windowSum = 0.0;
    std::vector<double> w(n);
    for (size_t i = 0; i < n; ++i) {
        w[i] = 0.5 - 0.5 * std::cos(2.0 * kPi * static_cast<double>(i) / static_cast<double>(n - 1));
        sum += x[i];
        windowSum += w[i];
    }
    const double c = sum / windowSum;
    for (size_t i = 0; i < n; ++i) x[i] -= c * w[i];
}

// Adds `event` into the loop `x` starting at `start`, wrapping its tail round to the beginning.
void AddWrapped(std::vector<double>& x, int start, const std::vector<double>& event) {
    const int n = static_cast<int>(x.size());
    for (size_t i = 0; i < event.size(); ++i) x[static_cast<size_t>((start + static_cast<int>(i)) % n)] += event[i];
}

// =============================================================================================
// Sound events
// =============================================================================================

// A squelch: noise through a resonant band-pass whose centre glides upward (jelly pressed out of
// a gap), with a little low body. Attack `attack` s, exponential decay `decay` s.
std::vector<double> Squelch(Rng& rng, double seconds, double fromHz, double toHz, double q, double attack,
                            double decay) {
    constexpr int kControlFrames = 16;  // the glide moves the filter every 1/3 ms: smooth enough
    const int n = Frames(seconds);
    std::vector<double> out(static_cast<size_t>(n));
    Svf band;
    const int attackFrames = Frames(attack);
    const double fall = std::exp(-1.0 / (decay * kRate));  // per frame after the attack
    double env = 1.0;
    for (int i = 0; i < n; ++i) {
        if (i % kControlFrames == 0) {
            const double t = static_cast<double>(i) / kRate;
            const double glide = 1.0 - std::exp(-t / (seconds * 0.35));  // eases out toward toHz
            band.Set(fromHz * std::pow(toHz / fromHz, glide), q);
        }
        const Svf::Out o = band.Process(rng.Noise());
        if (i >= attackFrames) env *= fall;
        out[static_cast<size_t>(i)] = (o.band + 0.35 * o.low) * RaisedCosine(i, attackFrames) * env;
    }
    FadeOut(out, Frames(0.012));
    return out;
}

// A small bubble: a sine whose pitch rises as it closes (from `hz` to `hz` * `rise`), decaying
// with `decay` s.
std::vector<double> Bubble(double hz, double rise, double decay, double attack = 0.0015) {
    const int n = Frames(decay * 7.0);
    std::vector<double> out(static_cast<size_t>(n));
    const int attackFrames = Frames(attack);
    const double fall = std::exp(-1.0 / (decay * kRate));
    const double settle = std::exp(-1.0 / (decay * 0.8 * kRate));
    double env = 1.0, towardRise = 1.0;  // exp(-t / decay), exp(-t / (0.8 decay))
    double phase = 0.0;
    for (int i = 0; i < n; ++i) {
        const double f = hz * (1.0 + (rise - 1.0) * (1.0 - towardRise));
        phase += 2.0 * kPi * f / kRate;
        out[static_cast<size_t>(i)] = std::sin(phase) * RaisedCosine(i, attackFrames) * env;
        env *= fall;
        towardRise *= settle;
    }
    FadeOut(out, Frames(decay));
    return out;
}

void AddAt(std::vector<double>& x, int start, const std::vector<double>& event, double gain) {
    for (size_t i = 0; i < event.size(); ++i) {
        const size_t at = static_cast<size_t>(start) + i;
        if (at >= x.size()) break;
        x[at] += event[i] * gain;
    }
}

}  // namespace

// =============================================================================================
// The sounds
// =============================================================================================

std::shared_ptr<AudioClip> MakeSquishLoop() {
    constexpr double kSeconds = 1.5;
    const int n = Frames(kSeconds);
    std::vector<double> x(static_cast<size_t>(n), 0.0);
    Rng rng(0x5105u);

    // A sticky bed: dark noise, swelling and easing with a few whole cycles per loop.
    std::vector<double> bed(static_cast<size_t>(n));
    for (double& v : bed) v = rng.Noise();
    FilterCircular(bed, Pass::Low, 420.0, 0.9);
    FilterCircular(bed, Pass::Low, 900.0);
    double phases[3];
    for (double& p : phases) p = rng.Range(0.0, 2.0 * kPi);
    const auto swell = [&](int i) {
        const double u = static_cast<double>(i) / static_cast<double>(n);  // one turn per loop
        return 0.5 * std::sin(2.0 * kPi * 2.0 * u + phases[0]) + 0.3 * std::sin(2.0 * kPi * 3.0 * u + phases[1]) +
               0.2 * std::sin(2.0 * kPi * 5.0 * u + phases[2]);
    };
    // The swell is slow: exact every kStride frames (n is a multiple), straight lines between.
    constexpr int kStride = 32;
    static_assert(static_cast<int>(kSeconds * kRate) % kStride == 0);
    for (int i = 0; i < n; i += kStride) {
        const double a = swell(i), b = swell((i + kStride) % n);
        for (int j = 0; j < kStride; ++j) {
            const double level = a + (b - a) * (static_cast<double>(j) / kStride);
            x[static_cast<size_t>(i + j)] += bed[static_cast<size_t>(i + j)] * 0.9 * (0.6 + 0.4 * level);
        }
    }

    // Squelches, spread round the loop with some jitter so the cycle does not tick.
    constexpr int kSquelches = 13;
    const double spacing = static_cast<double>(n) / kSquelches;
    for (int k = 0; k < kSquelches; ++k) {
        const int start = static_cast<int>(std::lround(spacing * (k + rng.Range(-0.3, 0.3)) + n)) % n;
        const double from = rng.Range(230.0, 420.0);
        // One draw at a time, in this order: the order a call evaluates its arguments in is the
        // compiler's choice, and the sound must not depend on it.
        const double decay = rng.Range(0.035, 0.07), attack = rng.Range(0.004, 0.01), q = rng.Range(3.5, 6.5);
        const double glide = rng.Range(2.4, 3.8), seconds = rng.Range(0.09, 0.2);
        const std::vector<double> e = Squelch(rng, seconds, from, from * glide, q, attack, decay);
        std::vector<double> scaled = e;
        const double gain = rng.Range(0.55, 1.0);
        for (double& v : scaled) v *= gain;
        AddWrapped(x, start, scaled);
    }

    // Small wet bubbles between them.
    constexpr int kBubbles = 11;
    for (int k = 0; k < kBubbles; ++k) {
        const int start = static_cast<int>(rng.Uniform() * n);
        const double decay = rng.Range(0.008, 0.02), rise = rng.Range(1.35, 1.9), hz = rng.Range(480.0, 1100.0);
        std::vector<double> b = Bubble(hz, rise, decay);
        const double gain = rng.Range(0.12, 0.3);
        for (double& v : b) v *= gain;
        AddWrapped(x, start, b);
    }

    // Soft top, no rumble, no DC; all of it around the circle so the seam stays invisible.
    FilterCircular(x, Pass::Low, 4200.0);
    FilterCircular(x, Pass::High, 45.0);
    RemoveMean(x);
    return Finish("SquishLoop", x);
}

std::shared_ptr<AudioClip> MakeReleaseSound() {
    const int n = Frames(0.3);
    std::vector<double> x(static_cast<size_t>(n), 0.0);
    Rng rng(0x7e1ea5eu);

    // The plop: a big bubble closing, pitch rising from 210 Hz.
    AddAt(x, 0, Bubble(210.0, 2.7, 0.05, 0.002), 0.85);
    // The slurp: wet noise gliding down as the jelly lets go.
    {
        const int m = Frames(0.2);
        std::vector<double> s(static_cast<size_t>(m));
        Svf band;
        const int attackFrames = Frames(0.003);
        for (int i = 0; i < m; ++i) {
            const double t = static_cast<double>(i) / kRate;
            band.Set(1700.0 * std::pow(480.0 / 1700.0, std::min(t / 0.12, 1.0)), 4.5);
            const Svf::Out o = band.Process(rng.Noise());
            s[static_cast<size_t>(i)] = (o.band + 0.3 * o.low) * RaisedCosine(i, attackFrames) * std::exp(-t / 0.045);
        }
        FadeOut(s, Frames(0.02));
        AddAt(x, 0, s, 0.7);
    }
    // Two small bubbles that follow.
    AddAt(x, Frames(0.045), Bubble(720.0, 1.6, 0.014), 0.3);
    AddAt(x, Frames(0.09), Bubble(980.0, 1.5, 0.01), 0.18);

    Filter(x, Pass::Low, 6000.0);
    Filter(x, Pass::High, 35.0);
    FadeOut(x, Frames(0.03));
    RemoveDcWindowed(x);
    return Finish("Release", x);
}

std::shared_ptr<AudioClip> MakePop(int variant) {
    struct PopStyle {
        double hz;      // body pitch
        double decay;   // body decay, s
        double snap;    // level of the click
        double snapHz;  // click brightness
        double air;     // level of the noisy tail
    };
    static constexpr PopStyle kStyles[kPopVariants] = {
        {950.0, 0.012, 0.8, 3000.0, 0.25},    // a big bubble of the wrap
        {1400.0, 0.008, 0.9, 3600.0, 0.2},    // a small one
        {2100.0, 0.006, 0.45, 4500.0, 0.45},  // a soap bubble: light and airy
        {620.0, 0.018, 0.7, 2400.0, 0.2},     // a deep, fat pop
    };
    const int v = ((variant % kPopVariants) + kPopVariants) % kPopVariants;
    const PopStyle& style = kStyles[v];
    Rng rng(0x90a0u + static_cast<std::uint64_t>(v));

    const int n = Frames(0.1);
    std::vector<double> x(static_cast<size_t>(n), 0.0);
    // The snap: a 1.5 ms burst of bright noise.
    {
        const int m = Frames(0.0015);
        std::vector<double> click(static_cast<size_t>(m) * 4);
        for (int i = 0; i < m; ++i) {
            const double w = std::sin(kPi * static_cast<double>(i) / static_cast<double>(m));
            click[static_cast<size_t>(i)] = rng.Noise() * w * w;
        }
        Filter(click, Pass::Band, style.snapHz, 1.2);
        AddAt(x, 0, click, style.snap * 2.0);
    }
    // The body: a damped tone that drops a little in pitch as the air rushes out.
    {
        double phase = 0.0;
        const int attackFrames = Frames(0.0005);
        for (int i = 0; i < n; ++i) {
            const double t = static_cast<double>(i) / kRate;
            const double f = style.hz * (1.0 + 0.25 * std::exp(-t / 0.003));
            phase += 2.0 * kPi * f / kRate;
            x[static_cast<size_t>(i)] += std::sin(phase) * RaisedCosine(i, attackFrames) * std::exp(-t / style.decay);
        }
    }
    // The air: a short noisy tail around twice the body's pitch.
    {
        std::vector<double> tail(static_cast<size_t>(n));
        const int attackFrames = Frames(0.001);
        for (int i = 0; i < n; ++i) {
            const double t = static_cast<double>(i) / kRate;
            tail[static_cast<size_t>(i)] =
                rng.Noise() * RaisedCosine(i, attackFrames) * std::exp(-t / (style.decay * 1.6));
        }
        Filter(tail, Pass::Band, style.hz * 2.0, 2.0);
        AddAt(x, 0, tail, style.air * 2.5);
    }
    Filter(x, Pass::Low, 10000.0);
    Filter(x, Pass::High, 60.0);
    FadeOut(x, Frames(0.02));
    RemoveDcWindowed(x);
    return Finish("Pop" + std::to_string(v), x);
}

std::shared_ptr<AudioClip> MakeCoinSound() {
    const int n = Frames(0.55);
    std::vector<double> x(static_cast<size_t>(n), 0.0);
    // A small bell: partials with their own levels and decays (the high ones die first).
    struct Partial {
        double ratio, level, decayScale;
    };
    static constexpr Partial kPartials[] = {{1.0, 1.0, 1.0}, {2.0, 0.3, 0.6}, {3.0, 0.12, 0.45}, {5.4, 0.05, 0.2}};
    const auto note = [&](double hz, double startSeconds, double decay, double length, double gain) {
        const int start = Frames(startSeconds);
        const int frames = std::min(Frames(length), n - start);
        const int attackFrames = Frames(0.0015);
        const int releaseFrames = Frames(0.01);
        // Each partial turns a phasor (cos, sin) by a fixed angle per frame and shrinks it by its
        // decay: a sine with an exponential envelope, without a sin or exp per sample.
        struct Voice {
            double c, s, rc, rs, fall;
        };
        Voice voices[std::size(kPartials)];
        for (size_t p = 0; p < std::size(kPartials); ++p) {
            const double w = 2.0 * kPi * hz * kPartials[p].ratio / kRate;
            voices[p] = {kPartials[p].level, 0.0, std::cos(w), std::sin(w),
                         std::exp(-1.0 / (decay * kPartials[p].decayScale * kRate))};
        }
        for (int i = 0; i < frames; ++i) {
            double sum = 0.0;
            for (Voice& v : voices) {
                sum += v.s;
                const double c = (v.c * v.rc - v.s * v.rs) * v.fall;
                v.s = (v.s * v.rc + v.c * v.rs) * v.fall;
                v.c = c;
            }
            const double release = RaisedCosine(frames - 1 - i, releaseFrames);
            x[static_cast<size_t>(start + i)] += gain * sum * RaisedCosine(i, attackFrames) * release;
        }
    };
    note(987.77, 0.0, 0.08, 0.1, 0.8);       // B5, cut short by the next note
    note(1318.51, 0.075, 0.16, 0.475, 1.0);  // E6, left to ring
    Filter(x, Pass::High, 80.0);
    FadeOut(x, Frames(0.04));
    RemoveDcWindowed(x);
    return Finish("Coin", x);
}

}  // namespace squish
