#include "content/ambient_sounds.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "content/synth.h"

namespace squish {

namespace {

using synth::kPi;
using synth::kRate;
using synth::Pass;
using synth::Rng;
using synth::Svf;
using synth::Take;

int Frames(double seconds) { return static_cast<int>(std::lround(seconds * kRate)); }

// One loop in the making: `length` frames that play, plus the crossfade's tail after them.
struct Loop {
    int length;
    std::vector<double> x;
    explicit Loop(double seconds)
        : length(Frames(seconds)), x(static_cast<size_t>(length + Frames(kAmbientCrossfade))) {}
    // Position in the loop, 0..1: slow envelopes use it so they are periodic in the loop length.
    [[nodiscard]] double Phase(size_t i) const { return static_cast<double>(i) / static_cast<double>(length); }
};

// Runs a filter over the whole rendered signal from rest (the tail included, so the seam sees
// the filter's own continuation).
void Filter(std::vector<double>& x, Pass pass, double cutoffHz, double q = 0.7071) {
    Svf f;
    f.Set(cutoffHz, q);
    for (double& v : x) v = Take(f.Process(v), pass);
}

// Pink-ish noise (Paul Kellet's economy filter): a soft, even bed.
std::vector<double> PinkNoise(Rng& rng, size_t frames) {
    std::vector<double> out(frames);
    double b0 = 0.0, b1 = 0.0, b2 = 0.0;
    for (double& v : out) {
        const double white = rng.Noise();
        b0 = 0.99765 * b0 + white * 0.0990460;
        b1 = 0.96300 * b1 + white * 0.2965164;
        b2 = 0.57000 * b2 + white * 1.0526913;
        v = (b0 + b1 + b2 + white * 0.1848) * 0.2;
    }
    return out;
}

// Adds `gain` times a decaying noise burst through a band-pass at `hz` (a drop, a crackle).
void AddBurst(std::vector<double>& x, Rng& rng, size_t at, double hz, double q, double decay, double gain) {
    Svf f;
    f.Set(hz, q);
    const size_t n = std::min(x.size() - at, static_cast<size_t>(decay * 6.0 * kRate));
    for (size_t i = 0; i < n; ++i) {
        const double env = std::exp(-static_cast<double>(i) / (decay * kRate));
        x[at + i] += gain * env * f.Process(rng.Noise()).band;
    }
}

// Adds a sine note whose pitch glides from `fromHz` to `toHz` under a raised-sine envelope.
void AddNote(std::vector<double>& x, size_t at, double seconds, double fromHz, double toHz, double gain) {
    const size_t n = std::min(x.size() - at, static_cast<size_t>(seconds * kRate));
    double phase = 0.0;
    for (size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / static_cast<double>(n);
        phase += 2.0 * kPi * (fromHz + (toHz - fromHz) * t) / kRate;
        x[at + i] += gain * std::sin(kPi * t) * std::sin(kPi * t) * std::sin(phase);
    }
}

// Folds the tail into the head (see the header) and scales to kAmbientPeak.
std::shared_ptr<AudioClip> Finish(std::string name, Loop& loop) {
    std::vector<double>& x = loop.x;
    Filter(x, Pass::High, 25.0);  // no DC, no sub-audible drift
    const int fade = static_cast<int>(x.size()) - loop.length;
    for (int i = 0; i < fade; ++i) {
        const double t = 0.5 * kPi * static_cast<double>(i) / static_cast<double>(fade);
        const size_t head = static_cast<size_t>(i);
        x[head] = x[head] * std::sin(t) + x[head + static_cast<size_t>(loop.length)] * std::cos(t);
    }
    x.resize(static_cast<size_t>(loop.length));
    double peak = 0.0;
    for (double v : x) peak = std::max(peak, std::fabs(v));
    const double gain = peak > 0.0 ? static_cast<double>(kAmbientPeak) / peak : 0.0;
    std::vector<float> samples(x.size());
    for (size_t i = 0; i < x.size(); ++i) samples[i] = static_cast<float>(x[i] * gain);
    return AudioClip::Create(std::move(name), std::move(samples), 1, kSoundRate);
}

// Steady rain: a bright hiss of distant drops and, over it, near drops landing at random.
Loop Rain() {
    Loop loop(4.0);
    Rng rng(0x5241494eu);
    loop.x = PinkNoise(rng, loop.x.size());
    Filter(loop.x, Pass::Low, 7000.0);
    Filter(loop.x, Pass::High, 500.0);
    for (double& v : loop.x) v *= 0.6;
    const int drops = 4 * 160;  // 160 near drops a second
    for (int d = 0; d < drops; ++d) {
        const auto at = static_cast<size_t>(rng.Uniform() * static_cast<double>(loop.x.size() - 1));
        AddBurst(loop.x, rng, at, rng.Range(2500.0, 6500.0), 3.0, rng.Range(0.002, 0.006), rng.Range(0.3, 1.2));
    }
    return loop;
}

// Waves on a beach: low surf noise swelling twice per loop, with a hiss as each wave breaks.
Loop OceanWaves() {
    Loop loop(8.0);
    Rng rng(0x4f43454eu);
    std::vector<double> low = PinkNoise(rng, loop.x.size());
    Filter(low, Pass::Low, 600.0);
    std::vector<double> hiss = PinkNoise(rng, loop.x.size());
    Filter(hiss, Pass::Band, 3000.0, 0.8);
    for (size_t i = 0; i < loop.x.size(); ++i) {
        const double swell = 0.5 - 0.5 * std::cos(2.0 * kPi * 2.0 * loop.Phase(i));  // two waves a loop
        const double shaped = std::pow(swell, 1.5);
        loop.x[i] = low[i] * (0.25 + 0.75 * shaped) + hiss[i] * 0.5 * shaped * shaped;
    }
    return loop;
}

// A brook: a narrow band of water noise and many small bubbles that glide upward.
Loop Stream() {
    Loop loop(4.0);
    Rng rng(0x53545245u);
    std::vector<double> water = PinkNoise(rng, loop.x.size());
    Filter(water, Pass::Band, 1400.0, 0.9);
    loop.x = water;
    const int bubbles = 4 * 45;
    for (int b = 0; b < bubbles; ++b) {
        const auto at = static_cast<size_t>(rng.Uniform() * static_cast<double>(loop.x.size() - 1));
        const double hz = rng.Range(500.0, 1800.0);
        AddNote(loop.x, at, rng.Range(0.015, 0.05), hz, hz * rng.Range(1.3, 1.9), rng.Range(0.1, 0.35));
    }
    return loop;
}

// Wind: noise through a resonant band whose centre and level move in slow gusts.
Loop Wind() {
    Loop loop(6.0);
    Rng rng(0x57494e44u);
    const std::vector<double> noise = PinkNoise(rng, loop.x.size());
    Svf f;
    constexpr size_t kControlFrames = 32;  // the filter moves every 2/3 ms: smooth enough
    for (size_t i = 0; i < loop.x.size(); ++i) {
        const double p = loop.Phase(i);
        const double gust = 0.5 + 0.3 * std::sin(2.0 * kPi * p) + 0.2 * std::sin(2.0 * kPi * 3.0 * p + 1.3);
        if (i % kControlFrames == 0) f.Set(300.0 + 700.0 * gust, 2.5);
        loop.x[i] = f.Process(noise[i]).band * (0.35 + 0.65 * gust);
    }
    return loop;
}

// A crackling fire: a low roar, soft hiss, and sharp crackles and pops at random.
Loop Fire() {
    Loop loop(4.0);
    Rng rng(0x46495245u);
    std::vector<double> roar = PinkNoise(rng, loop.x.size());
    Filter(roar, Pass::Low, 250.0);
    loop.x = roar;
    for (double& v : loop.x) v *= 1.6;
    const int crackles = 4 * 30;
    for (int c = 0; c < crackles; ++c) {
        const auto at = static_cast<size_t>(rng.Uniform() * static_cast<double>(loop.x.size() - 1));
        AddBurst(loop.x, rng, at, rng.Range(1500.0, 5000.0), 1.5, rng.Range(0.0006, 0.002), rng.Range(0.8, 2.5));
        if (rng.Uniform() < 0.3) {  // a small burst of follow-up sparks
            for (int s = 0; s < 3; ++s) {
                const size_t after = at + static_cast<size_t>(rng.Range(0.005, 0.04) * kRate);
                if (after < loop.x.size()) AddBurst(loop.x, rng, after, rng.Range(3000.0, 7000.0), 2.0, 0.0008, 0.6);
            }
        }
    }
    return loop;
}

// Night insects: two crickets chirping in pulses of four at their own pitch and pace, over a
// faint night air.
Loop NightInsects() {
    Loop loop(4.0);
    Rng rng(0x494e5345u);
    loop.x = PinkNoise(rng, loop.x.size());
    Filter(loop.x, Pass::Low, 1200.0);
    for (double& v : loop.x) v *= 0.08;
    struct Cricket {
        double hz, period, offset, gain;
    };
    const Cricket crickets[] = {{4400.0, 0.5, 0.0, 0.5}, {5100.0, 0.8, 0.23, 0.32}};
    for (const Cricket& c : crickets) {
        for (double start = c.offset; start < 4.0 - 0.2; start += c.period) {
            for (int pulse = 0; pulse < 4; ++pulse) {
                const auto at = static_cast<size_t>((start + pulse * 0.025) * kRate);
                AddNote(loop.x, at, 0.018, c.hz, c.hz * 1.01, c.gain);
            }
        }
    }
    return loop;
}

// Birds at dawn: phrases of short gliding whistles from a few birds, a distant one answering.
Loop DawnBirds() {
    Loop loop(6.0);
    Rng rng(0x42495244u);
    loop.x = PinkNoise(rng, loop.x.size());
    Filter(loop.x, Pass::Low, 900.0);
    for (double& v : loop.x) v *= 0.1;
    double t = 0.1;
    while (t < 6.0 - 0.6) {
        const double base = rng.Range(2200.0, 4200.0);
        const double gain = rng.Range(0.15, 0.5);
        const int notes = 2 + static_cast<int>(rng.Uniform() * 5.0);
        for (int k = 0; k < notes; ++k) {
            const double length = rng.Range(0.04, 0.11);
            const double from = base * rng.Range(0.85, 1.25);
            AddNote(loop.x, static_cast<size_t>(t * kRate), length, from, from * rng.Range(0.7, 1.5), gain);
            t += length + rng.Range(0.02, 0.07);
        }
        t += rng.Range(0.2, 0.7);
    }
    return loop;
}

// Soft noise: a warm, dark bed for sleeping.
Loop SoftNoise() {
    Loop loop(3.0);
    Rng rng(0x534f4654u);
    loop.x = PinkNoise(rng, loop.x.size());
    Filter(loop.x, Pass::Low, 900.0);
    return loop;
}

}  // namespace

std::string_view AmbientSoundName(AmbientSound sound) {
    constexpr std::array<std::string_view, kAmbientSoundCount> kNames = {
        "Rain", "Ocean Waves", "Stream", "Wind", "Crackling Fire", "Night Insects", "Birds at Dawn", "Soft Noise"};
    return kNames[static_cast<size_t>(sound)];
}

std::shared_ptr<AudioClip> MakeAmbientLoop(AmbientSound sound) {
    Loop loop = [sound] {
        switch (sound) {
            case AmbientSound::Rain: return Rain();
            case AmbientSound::OceanWaves: return OceanWaves();
            case AmbientSound::Stream: return Stream();
            case AmbientSound::Wind: return Wind();
            case AmbientSound::Fire: return Fire();
            case AmbientSound::NightInsects: return NightInsects();
            case AmbientSound::DawnBirds: return DawnBirds();
            case AmbientSound::SoftNoise: break;
        }
        return SoftNoise();
    }();
    return Finish(std::string(AmbientSoundName(sound)), loop);
}

}  // namespace squish
