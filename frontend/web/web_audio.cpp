#include "frontend/web/web_audio.h"

#include <emscripten.h>

namespace squish {

namespace {

WebAudio* gAudio = nullptr;  // the page's one output, for the processing node's callback

}  // namespace

}  // namespace squish

// Called by the processing node (see WebAudio's constructor); the result is read before the next call.
extern "C" EMSCRIPTEN_KEEPALIVE float* squish_web_audio_render(int frames, int sampleRate) {
    return squish::gAudio ? squish::gAudio->Render(frames, sampleRate) : nullptr;
}

namespace squish {

WebAudio::WebAudio(Mixer& mixer) : mixer_(mixer) {
    gAudio = this;
    EM_ASM({ Module.squishInstallAudio($0); }, kBufferFrames);
}

WebAudio::~WebAudio() {
    if (gAudio == this) gAudio = nullptr;
}

void WebAudio::AfterFrame(float seconds) {
    const bool pulled = EM_ASM_INT({ return Module.squishAudioRunning(); }) != 0;
    if (!pulled) silence_.Advance(mixer_, seconds);
}

float* WebAudio::Render(int frames, int sampleRate) {
    if (frames <= 0 || sampleRate <= 0) return nullptr;
    const size_t floats = static_cast<size_t>(frames) * 2;
    if (buffer_.size() < floats) buffer_.resize(floats);
    mixer_.Render(buffer_.data(), frames, 2, sampleRate);
    return buffer_.data();
}

}  // namespace squish
