// Procedural sounds of the soap toy (the bubble wrap pops with MakePop of sounds.h): the burst of
// a soap bubble and the drip of its droplets landing. 48 kHz mono, peak kSoundPeak, the same
// samples on every call.
#pragma once

#include <memory>

#include "platform/audio.h"

namespace squish {

inline constexpr int kSoapBurstVariants = 3;  // MakeSoapBurst(v) repeats every kSoapBurstVariants

// A soap bubble bursting (about 0.25 s): a light, airy pop and a fizz of the film tearing into
// droplets. `variant` is taken modulo kSoapBurstVariants (negative values too).
[[nodiscard]] std::shared_ptr<AudioClip> MakeSoapBurst(int variant);
// A droplet landing (about 0.08 s): a tiny rising plink.
[[nodiscard]] std::shared_ptr<AudioClip> MakeDrip(int variant);

}  // namespace squish
