// The page's sound: the engine's mixer played through Web Audio. Browsers start sound only from a
// player's gesture, so the audio context is made (or resumed) by the first touch, click or key;
// from then on a processing node on the page's thread pulls the mixer one buffer at a time, at the
// context's own rate. Until then, and while the browser holds the context suspended (a hidden
// tab), the frames advance the mixer into the void as a silent device would, so sounds end on time.
#pragma once

#include <vector>

#include "frontend/null_audio.h"
#include "platform/audio.h"

namespace squish {

class WebAudio {
public:
    // Frames of one pull: about 21 ms at 48 kHz, small enough for a tap to sound at once and large
    // enough not to starve while a frame is drawn.
    static constexpr int kBufferFrames = 1024;

    // Installs the gesture listeners that start the context; pulls `mixer` (which outlives this).
    explicit WebAudio(Mixer& mixer);
    ~WebAudio();
    WebAudio(const WebAudio&) = delete;
    WebAudio& operator=(const WebAudio&) = delete;

    // Once a game frame: when the browser is not pulling, advances the mixer by `seconds`.
    void AfterFrame(float seconds);

    // Renders `frames` interleaved stereo frames at `sampleRate` Hz for the processing node.
    float* Render(int frames, int sampleRate);

private:
    Mixer& mixer_;
    NullAudio silence_;
    std::vector<float> buffer_;  // grown to the largest pull, then reused
};

}  // namespace squish
