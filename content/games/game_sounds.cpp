/*
 * Synthesises the games' sound effects as sample buffers and hands them out as shared clips. Each
 * public function asks Cached for its clip; on the first call its lambda fills a buffer of doubles
 * with decaying sines, filtered noise or both, and Finish fades, normalises and converts that
 * buffer into an AudioClip. Levels inside a recipe matter only relative to each other, since
 * Finish sets the final peak. Noise comes from generators with fixed seeds, so a sound does not
 * vary between runs.
 */
#include "content/games/game_sounds.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "content/sounds.h"
#include "content/synth.h"

namespace squish::games {

namespace {

using synth::kPi;
using synth::kRate;
using synth::Rng;
using synth::Svf;

int Frames(double seconds) { return static_cast<int>(std::lround(seconds * kRate)); }

// 0 -> 1 over `frames` with a raised cosine (no click).
double Ramp(int i, int frames) {
    // A length of zero means no fade at all; InflateLoop relies on this to keep its first and last
    // samples at full level.
    if (frames <= 0 || i >= frames) return 1.0;
    return 0.5 - 0.5 * std::cos(kPi * static_cast<double>(i) / static_cast<double>(frames));
}

// Fades both ends to silence, takes out the mean, scales the peak to kSoundPeak.
std::shared_ptr<AudioClip> Finish(const std::string& name, std::vector<double> x, double fadeIn = 0.002,
                                  double fadeOut = 0.02) {
    const int n = static_cast<int>(x.size());
    const int in = Frames(fadeIn), out = Frames(fadeOut);
    // The second ramp counts back from the end, so the last sample is multiplied by 0. Fading
    // before the peak search means a peak softened by a fade cannot leave the clip too quiet.
    for (int i = 0; i < n; ++i) x[static_cast<size_t>(i)] *= Ramp(i, in) * Ramp(n - 1 - i, out);
    double peak = 0.0;
    for (double v : x) peak = std::max(peak, std::fabs(v));
    // A buffer of pure silence gets gain 0 instead of a division by zero.
    const double gain = peak > 0.0 ? static_cast<double>(kSoundPeak) / peak : 0.0;
    std::vector<float> samples(x.size());
    for (size_t i = 0; i < x.size(); ++i) samples[i] = static_cast<float>(x[i] * gain);
    return AudioClip::Create(name, std::move(samples), 1, kSoundRate);
}

// A decaying sine whose frequency glides from `fromHz` to `toHz` with time constant `glide` s.
void AddGlide(std::vector<double>& x, int start, double fromHz, double toHz, double glide, double decay, double gain) {
    double phase = 0.0;
    for (size_t i = static_cast<size_t>(start); i < x.size(); ++i) {
        const double t = static_cast<double>(i - static_cast<size_t>(start)) / kRate;
        const double hz = toHz + (fromHz - toHz) * std::exp(-t / glide);
        // The phase is summed frame by frame because the frequency moves; computing it as hz * t
        // would bend the pitch wrongly. In Thud (180 to 70 Hz, glide 0.03) the tone is at 70 + 110
        // * 0.37, about 110 Hz, after 30 ms.
        phase += 2.0 * kPi * hz / kRate;
        x[i] += gain * std::sin(phase) * std::exp(-t / decay);
    }
}

// A bell-like note of a few partials (ratio, level, decay factor).
void AddBell(std::vector<double>& x, int start, double hz, double decay, double gain, bool wooden) {
    struct Partial {
        double ratio, level, decayScale;
    };
    static constexpr Partial kBell[] = {{1.0, 1.0, 1.0}, {2.76, 0.35, 0.5}, {5.4, 0.12, 0.25}};
    static constexpr Partial kBar[] = {{1.0, 1.0, 1.0}, {3.93, 0.25, 0.3}, {9.54, 0.06, 0.12}};
    // Higher partials are quieter and die sooner, so the tail is nearly the pure fundamental. The
    // top ratio limits the usable pitch: Twinkle's 3520 Hz note reaches 3520 * 5.4 = 19008 Hz,
    // still under half of the 48 kHz rate.
    for (const Partial& p : wooden ? std::span<const Partial>(kBar) : std::span<const Partial>(kBell)) {
        const double w = 2.0 * kPi * hz * p.ratio / kRate;
        for (size_t i = static_cast<size_t>(start); i < x.size(); ++i) {
            const double t = static_cast<double>(i - static_cast<size_t>(start)) / kRate;
            x[i] += gain * p.level * std::sin(w * static_cast<double>(i - static_cast<size_t>(start))) *
                    std::exp(-t / (decay * p.decayScale)) * Ramp(static_cast<int>(i) - start, Frames(0.002));
        }
    }
}

// One clip per key, made on first use.
template <class Make>
std::shared_ptr<AudioClip> Cached(int key, Make make) {
    // Being static in a template, this map exists once per lambda type, so a key has to be unique
    // only among the variants of one sound. It must cover everything the lambda captures, or two
    // variants would share a clip.
    static std::map<int, std::shared_ptr<AudioClip>> clips;
    auto& slot = clips[key];
    if (!slot) slot = make();
    return slot;
}

}  // namespace

std::shared_ptr<AudioClip> Drip(int variant) {
    // Adding 4 before the second modulo handles negative input: -1 gives 3, so both share one
    // clip, 0.34 s long.
    const int v = ((variant % 4) + 4) % 4;
    return Cached(100 + v, [v] {
        std::vector<double> x(static_cast<size_t>(Frames(0.25 + 0.03 * v)), 0.0);
        const double hz = 520.0 + 140.0 * v;
        AddGlide(x, 0, hz, hz * 2.4, -0.05, 0.05 + 0.01 * v, 1.0);  // a rising bubble
        Rng rng(40u + static_cast<unsigned>(v));
        Svf tick;
        tick.Set(3500.0, 0.9);
        // A filtered noise tick over the first 6 ms marks the moment of impact.
        for (int i = 0; i < Frames(0.006); ++i) x[static_cast<size_t>(i)] += 0.3 * tick.Process(rng.Noise()).band;
        return Finish("Drip " + std::to_string(v), std::move(x));
    });
}

std::shared_ptr<AudioClip> Boing() {
    return Cached(200, [] {
        const int n = Frames(0.5);
        std::vector<double> x(static_cast<size_t>(n), 0.0);
        double phase = 0.0;
        for (int i = 0; i < n; ++i) {
            const double t = static_cast<double>(i) / kRate;
            // An 11 Hz wobble that dies away rides on a steady fall of 40 Hz per second: 170 Hz at
            // the start, about 218 Hz at the first crest (t = 0.023).
            const double hz = 170.0 * (1.0 + 0.35 * std::exp(-t / 0.12) * std::sin(2.0 * kPi * 11.0 * t)) - 40.0 * t;
            phase += 2.0 * kPi * hz / kRate;
            x[static_cast<size_t>(i)] = (std::sin(phase) + 0.3 * std::sin(2.0 * phase)) * std::exp(-t / 0.16);
        }
        return Finish("Boing", std::move(x), 0.003, 0.05);
    });
}

std::shared_ptr<AudioClip> Marimba(int semitone) {
    return Cached(300 + semitone, [semitone] {
        std::vector<double> x(static_cast<size_t>(Frames(0.8)), 0.0);
        // Equal temperament: semitone 9 gives 523.25 * 2^0.75 = 880 Hz.
        AddBell(x, 0, 523.25 * std::pow(2.0, semitone / 12.0), 0.28, 1.0, true);
        return Finish("Marimba " + std::to_string(semitone), std::move(x), 0.001, 0.05);
    });
}

std::shared_ptr<AudioClip> Twinkle() {
    return Cached(400, [] {
        std::vector<double> x(static_cast<size_t>(Frames(0.6)), 0.0);
        const double notes[] = {1760.0, 2217.5, 2637.0, 3520.0};
        // Notes enter 55 ms apart, each 0.15 quieter than the one before, and ring on over each
        // other to the end of the buffer.
        for (int k = 0; k < 4; ++k) AddBell(x, Frames(0.055 * k), notes[k], 0.12, 1.0 - 0.15 * k, false);
        return Finish("Twinkle", std::move(x), 0.001, 0.06);
    });
}

std::shared_ptr<AudioClip> BalloonPop() {
    return Cached(500, [] {
        const int n = Frames(0.35);
        std::vector<double> x(static_cast<size_t>(n), 0.0);
        Rng rng(7);
        Svf body;
        body.Set(1800.0, 0.6);
        for (int i = 0; i < n; ++i) {
            const double t = static_cast<double>(i) / kRate;
            x[static_cast<size_t>(i)] = body.Process(rng.Noise()).low * std::exp(-t / 0.03);
        }
        // Must follow the noise loop, which assigns samples instead of adding and would wipe out
        // the thump.
        AddGlide(x, 0, 140.0, 60.0, 0.05, 0.07, 0.8);
        return Finish("Balloon Pop", std::move(x), 0.0005, 0.05);
    });
}

std::shared_ptr<AudioClip> InflateLoop() {
    return Cached(600, [] {
        const int n = Frames(1.0);
        std::vector<double> noise(static_cast<size_t>(n));
        Rng rng(11);
        for (double& v : noise) v = rng.Noise();
        // Filtered around the circle (settled on the end first), so the loop has no seam.
        Svf f;
        f.Set(900.0, 1.2);
        // Running the last 0.2 s through the filter first leaves it in the state it will have when
        // the loop wraps, so sample 0 continues from sample n - 1.
        for (int i = n - Frames(0.2); i < n; ++i) f.Process(noise[static_cast<size_t>(i)]);
        std::vector<double> x(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) {
            const double t = static_cast<double>(i) / static_cast<double>(n);
            // The swell between 0.6 and 1.0 makes exactly 3 cycles per loop; a fractional count
            // would jump at the wrap.
            x[static_cast<size_t>(i)] =
                f.Process(noise[static_cast<size_t>(i)]).band * (0.8 + 0.2 * std::sin(2.0 * kPi * 3.0 * t));
        }
        return Finish("Inflate Loop", std::move(x), 0.0, 0.0);
    });
}

std::shared_ptr<AudioClip> Thud() {
    return Cached(700, [] {
        std::vector<double> x(static_cast<size_t>(Frames(0.2)), 0.0);
        AddGlide(x, 0, 180.0, 70.0, 0.03, 0.05, 1.0);
        return Finish("Thud", std::move(x), 0.001, 0.03);
    });
}

}  // namespace squish::games
