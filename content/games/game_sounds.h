// Procedural sounds of the game scenes, 48 kHz mono, peaking at kSoundPeak, starting and ending
// at silence. Each is made once, on first use, and shared; the same call gives the same samples.
#pragma once

#include <memory>

#include "platform/audio.h"

namespace squish::games {

// A water drop into a pond (about 0.25 s): a bubble whose pitch rises as it closes. `variant`
// changes pitch and length a little (taken modulo 4).
[[nodiscard]] std::shared_ptr<AudioClip> Drip(int variant);
// A rubbery boing (about 0.5 s): a low tone whose pitch wobbles and falls.
[[nodiscard]] std::shared_ptr<AudioClip> Boing();
// A soft mallet on a wooden bar (about 0.8 s), `semitone` above C5.
[[nodiscard]] std::shared_ptr<AudioClip> Marimba(int semitone);
// Bright glassy twinkles (about 0.6 s): a few high bell notes in a quick run.
[[nodiscard]] std::shared_ptr<AudioClip> Twinkle();
// A balloon pop (about 0.35 s): a hard noise burst with a low thump.
[[nodiscard]] std::shared_ptr<AudioClip> BalloonPop();
// Air rushing into a balloon, for a loop (1 s, periodic: its end runs into its start).
[[nodiscard]] std::shared_ptr<AudioClip> InflateLoop();
// A soft thud of a jelly landing (about 0.2 s).
[[nodiscard]] std::shared_ptr<AudioClip> Thud();

}  // namespace squish::games
