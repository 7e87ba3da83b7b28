#include "frontend/desktop/sdl_audio.h"

#include <cstring>

namespace squish {

bool SdlAudio::Open(Mixer& mixer, std::string* error) {
    Close();
    SDL_AudioSpec want{};
    want.freq = kSampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = kChannels;
    want.samples = kMaxBufferFrames;
    want.callback = &SdlAudio::Callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    mixer_ = &mixer;
    // No "allowed changes": SDL converts to the device, so the callback always sees our format.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device_ == 0) {
        mixer_ = nullptr;
        if (error) *error = std::string("no sound device: ") + SDL_GetError();
        return false;
    }
    bufferFrames_ = have.samples;
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void SdlAudio::Close() {
    if (device_ == 0) return;
    SDL_CloseAudioDevice(device_);  // waits for a running callback to return
    device_ = 0;
    mixer_ = nullptr;
}

void SdlAudio::Callback(void* self, Uint8* stream, int bytes) {
    auto* audio = static_cast<SdlAudio*>(self);
    auto* out = reinterpret_cast<float*>(stream);
    const int frames = bytes / static_cast<int>(sizeof(float) * kChannels);
    if (!audio->mixer_) {
        std::memset(stream, 0, static_cast<size_t>(bytes));
        return;
    }
    // SDL may ask for more than it was told; keep the mixer's chunks within the promise.
    for (int done = 0; done < frames;) {
        const int n = frames - done < kMaxBufferFrames ? frames - done : kMaxBufferFrames;
        audio->mixer_->Render(out + static_cast<size_t>(done) * kChannels, n, kChannels, kSampleRate);
        done += n;
    }
}

}  // namespace squish
