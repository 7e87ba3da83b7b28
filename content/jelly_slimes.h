// The built-in slimes of the jelly-slime scene, in the order of its slime list: each a look (body
// texture, tint, gloss, reflections), a feel (springs and press values) and a voice (its own
// squish loop and let-go sound, synthesised like content/sounds.cpp), with a picture for its
// button rendered on the CPU from its own material. Assets are made on first use, once per
// process; every call hands out new records over them.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio.h"
#include "platform/render.h"
#include "simulation/slime.h"

namespace squish {

// What a squish loop sounds like: a bed of filtered noise, squelches (noise through a band-pass
// gliding upward) and small bubbles, spread round a loop of `seconds`.
struct SquishVoice {
    std::uint32_t seed = 1;
    double seconds = 1.5;      // loop length
    double bedCutoff = 420.0;  // Hz: the sticky bed's darkness
    double bedLevel = 0.9;
    int squelches = 13;         // per loop
    double squelchLow = 230.0;  // Hz, lowest start of a squelch's glide
    double squelchHigh = 420.0;
    double glide = 3.0;           // end frequency / start frequency
    double q = 4.0;               // band-pass sharpness: higher is whistlier, lower is mushier
    double squelchLength = 0.22;  // s
    int bubbles = 8;              // per loop
    double bubbleLow = 500.0;     // Hz
    double bubbleHigh = 1100.0;
    double bubbleLevel = 0.35;
};

// What letting go sounds like: a slurp (a squelch gliding down or up) and a closing bubble pop.
struct ReleaseVoice {
    std::uint32_t seed = 1;
    double slurpFrom = 320.0;  // Hz
    double slurpTo = 900.0;
    double slurpLength = 0.22;  // s
    double q = 3.5;
    double popHz = 700.0;  // the closing bubble's pitch
    double popRise = 1.6;
    double popLevel = 0.6;
};

[[nodiscard]] std::shared_ptr<AudioClip> MakeJellySquishLoop(const SquishVoice& voice);
[[nodiscard]] std::shared_ptr<AudioClip> MakeJellyReleaseSound(const ReleaseVoice& voice);

// A `size` x `size` picture of a jelly blob wearing `material` (its main texture and tiling,
// colour, "_Cube", "_SpecColor", "_Shininess", "_Reflectivity", "_Rim", "_Subsurface"), lit like
// the scene, on a transparent ground with a soft shadow.
[[nodiscard]] std::shared_ptr<Texture2D> RenderSlimePortrait(const Material& material, int size = 128);

inline constexpr int kJellySlimeCount = 8;

// The built-in slimes, kJellySlimeCount of them, in list order.
[[nodiscard]] std::vector<Slime> MakeJellySlimes();

}  // namespace squish
