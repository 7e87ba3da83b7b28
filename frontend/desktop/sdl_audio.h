// The sound device: an SDL audio callback that copies the engine's mixer into the device
// buffer, 48 kHz stereo float, at most 256 frames (5.3 ms) per buffer. A press is heard within
// two buffers of the frame that plays it (the one being filled, the one queued), which keeps a
// tap under 20 ms; mixing a buffer takes microseconds and waits for no lock, so the short buffer
// does not starve.
#pragma once

#include <SDL.h>

#include <string>

#include "platform/audio.h"

namespace squish {

class SdlAudio {
public:
    static constexpr int kSampleRate = 48000;  // Hz
    static constexpr int kChannels = 2;
    static constexpr int kMaxBufferFrames = 256;

    SdlAudio() = default;
    ~SdlAudio() { Close(); }
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    // Opens the default device and starts pulling from `mixer` (which must outlive Close()).
    // Needs SDL_INIT_AUDIO. False with `error` when there is no device; the game runs silent.
    bool Open(Mixer& mixer, std::string* error);
    // Stops the callback; after this returns the mixer is no longer touched.
    void Close();

    [[nodiscard]] bool isOpen() const { return device_ != 0; }
    [[nodiscard]] int bufferFrames() const { return bufferFrames_; }

private:
    static void Callback(void* self, Uint8* stream, int bytes);

    SDL_AudioDeviceID device_ = 0;
    Mixer* mixer_ = nullptr;
    int bufferFrames_ = 0;
};

}  // namespace squish
