/*
 * Synthesises short mono clips sample by sample in double precision. Each maker folds its variant
 * into range, sums decaying sines and filtered noise into a buffer of fixed length, and passes
 * that buffer to a shared last step that sets the level and builds the clip. Where noise is used,
 * its generator is seeded from the folded variant alone, which is what makes a variant repeatable.
 */
#include "content/toys_sounds.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "content/sounds.h"
#include "content/synth.h"

namespace squish {

namespace {

using synth::kPi;
using synth::kRate;
using synth::Pass;
using synth::Rng;
using synth::Svf;

int Frames(double seconds) { return static_cast<int>(std::lround(seconds * kRate)); }

// Scales to kSoundPeak after taking out the mean (no DC) and fading the last 2 ms to silence.
std::shared_ptr<AudioClip> Finish(std::string name, std::vector<double>& x) {
    // The divisor below is at least 1, so an empty buffer gives a mean of 0 instead of 0/0.
    double mean = 0.0;
    for (double v : x) mean += v;
    mean /= static_cast<double>(std::max<size_t>(x.size(), 1));
    const int fade = std::min(Frames(0.002), static_cast<int>(x.size()));
    for (size_t i = 0; i < x.size(); ++i) x[i] -= mean;
    // Runs backwards from the end: i = 0 is the last sample and becomes exactly 0. The mean has to
    // be gone by now, since subtracting it later would lift that end off zero.
    for (int i = 0; i < fade; ++i) x[x.size() - 1 - static_cast<size_t>(i)] *= static_cast<double>(i) / fade;
    double peak = 0.0;
    for (double v : x) peak = std::max(peak, std::fabs(v));
    // A silent buffer gets gain 0 and stays silent, with no division by zero.
    const double gain = peak > 0.0 ? static_cast<double>(kSoundPeak) / peak : 0.0;
    std::vector<float> samples(x.size());
    for (size_t i = 0; i < x.size(); ++i) samples[i] = static_cast<float>(x[i] * gain);
    return AudioClip::Create(std::move(name), std::move(samples), 1, kSoundRate);
}

// Raised-cosine rise: 0 at i = 0, 0.5 half way, 1 from `frames` on. The early return also keeps
// frames = 0 from dividing by zero.
double Attack(int i, int frames) {
    if (i >= frames) return 1.0;
    return 0.5 - 0.5 * std::cos(kPi * static_cast<double>(i) / static_cast<double>(frames));
}

}  // namespace

std::shared_ptr<AudioClip> MakeSoapBurst(int variant) {
    struct Style {
        double hz;    // the pop's pitch
        double fizz;  // level of the fizz
        double sparkHz;
    };
    static constexpr Style kStyles[kSoapBurstVariants] = {
        {1900.0, 0.55, 6200.0},
        {2500.0, 0.45, 7000.0},
        {1500.0, 0.65, 5400.0},
    };
    // The remainder keeps the sign of its left side: -1 % 3 is -1, and adding 3 and reducing again
    // gives 2.
    const int v = ((variant % kSoapBurstVariants) + kSoapBurstVariants) % kSoapBurstVariants;
    const Style& style = kStyles[v];
    Rng rng(0x50a9b0u + static_cast<std::uint64_t>(v));
    const int n = Frames(0.25);
    std::vector<double> x(static_cast<size_t>(n), 0.0);
    // The pop: a soft breath of band-passed noise with a faint tone that falls as the film goes.
    {
        Svf band;
        band.Set(style.hz * 1.6, 1.4);
        double phase = 0.0;
        const int attack = Frames(0.0008);
        for (int i = 0; i < n; ++i) {
            const double t = static_cast<double>(i) / kRate;
            const double env = Attack(i, attack) * std::exp(-t / 0.012);
            // Adding up the phase keeps the sine continuous while its pitch moves, here from 1.4
            // times hz down towards hz (2660 to 1900 Hz for variant 0).
            phase += 2.0 * kPi * style.hz * (1.0 + 0.4 * std::exp(-t / 0.004)) / kRate;
            x[static_cast<size_t>(i)] +=
                env * (0.6 * std::sin(phase) + synth::Take(band.Process(rng.Noise()), Pass::Band));
        }
    }
    // The fizz: sparse bright crackles thinning out over a quarter of a second.
    {
        // Draws from the same generator as the pop, so a change to the number of draws above
        // changes these crackles too. The threshold falls from about 0.0113 at 4 ms to 0.0044 at
        // 70 ms.
        std::vector<double> sparks(static_cast<size_t>(n), 0.0);
        for (int i = Frames(0.004); i < n; ++i) {
            const double t = static_cast<double>(i) / kRate;
            if (rng.Uniform() < 0.012 * std::exp(-t / 0.07)) sparks[static_cast<size_t>(i)] = rng.Noise();
        }
        Svf band;
        band.Set(style.sparkHz, 2.5);
        for (int i = 0; i < n; ++i)
            x[static_cast<size_t>(i)] +=
                style.fizz * 3.0 * synth::Take(band.Process(sparks[static_cast<size_t>(i)]), Pass::Band);
    }
    return Finish("SoapBurst" + std::to_string(v), x);
}

std::shared_ptr<AudioClip> MakeDrip(int variant) {
    const int v = ((variant % 3) + 3) % 3;
    // Gives 900, 1160 or 1420 Hz as the starting pitch; the glide below ends near 2.2 times that.
    const double hz = 900.0 + 260.0 * v;
    const int n = Frames(0.08);
    std::vector<double> x(static_cast<size_t>(n), 0.0);
    double phase = 0.0;
    const int attack = Frames(0.0015);
    for (int i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kRate;
        // A droplet's plink glides upward as the little cavity it makes closes.
        phase += 2.0 * kPi * hz * (1.0 + 1.2 * t / 0.08) / kRate;
        x[static_cast<size_t>(i)] = std::sin(phase) * Attack(i, attack) * std::exp(-t / 0.018);
    }
    return Finish("Drip" + std::to_string(v), x);
}

}  // namespace squish
