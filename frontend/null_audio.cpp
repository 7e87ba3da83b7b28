/*
 * Turns elapsed time into owed sample frames and pays them off in whole-frame mixer pulls.
 */
#include "frontend/null_audio.h"

namespace squish {

void NullAudio::Advance(Mixer& mixer, float seconds) {
    if (seconds <= 0.0f) return;
    owed_ += static_cast<double>(seconds) * kSampleRate;
    while (owed_ >= 1.0) {
        // The cap keeps each pull within scratch_: 750 owed frames render as 512, then 238.
        const int n = owed_ >= kChunkFrames ? kChunkFrames : static_cast<int>(owed_);
        mixer.Render(scratch_.data(), n, kChannels, kSampleRate);
        owed_ -= n;
    }
}

}  // namespace squish
