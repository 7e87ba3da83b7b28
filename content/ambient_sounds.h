// The ambient loops of the sound mixer, made procedurally like the game's other sounds: 48 kHz
// mono, a few seconds each, peaking at kAmbientPeak so that all of them at once stay clear of
// clipping, and the same call always gives the same samples.
//
// Seamless at the loop point: each loop is rendered kAmbientCrossfade seconds longer than it
// plays, and that tail is crossfaded into its head with an equal-power curve that starts with
// the tail at full weight. The last sample therefore runs into the first exactly as the rendered
// signal ran on at that point: the waveform and its slope continue across the seam. Slow
// envelopes (wave swells, gusts) are periodic in the loop length, so they continue too.
#pragma once

#include <array>
#include <memory>
#include <string_view>

#include "platform/audio.h"

namespace squish {

enum class AmbientSound { Rain, OceanWaves, Stream, Wind, Fire, NightInsects, DawnBirds, SoftNoise };

inline constexpr int kAmbientSoundCount = 8;
inline constexpr float kAmbientPeak = 0.5f;        // about -6 dBFS
inline constexpr double kAmbientCrossfade = 0.15;  // s of tail folded into the head

// Display name of each sound, in list order ("Rain", "Ocean Waves", ...).
[[nodiscard]] std::string_view AmbientSoundName(AmbientSound sound);

// Renders one loop (a few milliseconds to some tens of ms: make it once and share it).
[[nodiscard]] std::shared_ptr<AudioClip> MakeAmbientLoop(AmbientSound sound);

}  // namespace squish
