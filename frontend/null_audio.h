// A sound device that is not there: pulls the mixer for as many frames as each game frame lasts
// and throws the sound away, so playheads move (and sounds end) exactly as they would on a real
// device. Headless runs and machines without sound use it; it is deterministic.
#pragma once

#include <vector>

#include "platform/audio.h"

namespace squish {

class NullAudio {
public:
    static constexpr int kSampleRate = 48000;  // Hz
    static constexpr int kChannels = 2;
    static constexpr int kChunkFrames = 512;

    NullAudio() : scratch_(static_cast<size_t>(kChunkFrames) * kChannels) {}

    // Renders `seconds` of sound from `mixer` into the void (the fraction of a frame carries over).
    void Advance(Mixer& mixer, float seconds);

private:
    std::vector<float> scratch_;
    double owed_ = 0.0;  // frames not rendered yet
};

}  // namespace squish
