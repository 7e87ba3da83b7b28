// Procedural sounds, made at start-up in a few milliseconds: the squish loop and release sound of
// the jelly slime, the pops of the bubble toys and the coin chime. All are 48 kHz mono, peak at
// about -3 dBFS (kSoundPeak), without DC, band-limited well below the Nyquist frequency, and the
// same call always gives the same samples.
#pragma once

#include <memory>

#include "platform/audio.h"

namespace squish {

inline constexpr int kSoundRate = 48000;      // Hz
inline constexpr float kSoundPeak = 0.7071f;  // -3 dBFS
inline constexpr int kPopVariants = 4;        // MakePop(v) repeats every kPopVariants

// A soft, wet squelching texture of 1.5 s for a looping source: squelches (resonant noise that
// sweeps upward, like pressed jelly), small bubbles and a sticky bed. It is periodic by
// construction (every part is rendered around a circle), so the last sample runs into the first
// as smoothly as any two neighbours.
[[nodiscard]] std::shared_ptr<AudioClip> MakeSquishLoop();

// A short wet pop and slurp (0.3 s) for letting go: a fast attack and a smooth decay to silence.
[[nodiscard]] std::shared_ptr<AudioClip> MakeReleaseSound();

// A bubble-wrap or soap-bubble pop (about 0.1 s). Variants differ in pitch, body and snap;
// `variant` is taken modulo kPopVariants (negative values too).
[[nodiscard]] std::shared_ptr<AudioClip> MakePop(int variant);

// A bright two-note coin chime (about 0.55 s).
[[nodiscard]] std::shared_ptr<AudioClip> MakeCoinSound();

}  // namespace squish
