#include "platform/audio/audio.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace squish {

namespace {

constexpr int kReservedSources = 256;  // registrations beyond this allocate on the game thread

float Clamp01(float v) { return std::min(std::max(v, 0.0f), 1.0f); }

bool Playable(const AudioClip* clip) {
    return clip && clip->frequency > 0 && (clip->channels == 1 || clip->channels == 2) && clip->samplesPerChannel() > 0;
}

}  // namespace

// =============================================================================================
// AudioClip
// =============================================================================================

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, std::vector<float> samples, int channels,
                                             int frequency) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::move(name);
    clip->samples = std::move(samples);
    clip->channels = channels;
    clip->frequency = frequency;
    return clip;
}

// =============================================================================================
// AudioSource
// =============================================================================================

void AudioSource::Awake() {
    mixer_ = &engine().GetSystem<Mixer>();
    mixer_->Add(*this);
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() {
    if (mixer_) mixer_->Remove(*this);
    mixer_ = nullptr;
}

AudioSource::~AudioSource() {
    if (mixer_) mixer_->Remove(*this);
}

void AudioSource::Play() {
    if (!mixer_ || !isActiveAndEnabled()) {
        Log::Info("Can not play a disabled audio source '" + gameObject().name + "'");
        return;
    }
    mixer_->Play(*this);
}

void AudioSource::Stop() {
    if (mixer_) mixer_->Stop(*this);
}

void AudioSource::Pause() {
    if (mixer_) mixer_->SetPaused(*this, true);
}

void AudioSource::UnPause() {
    if (mixer_) mixer_->SetPaused(*this, false);
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale) {
    if (!mixer_ || !isActiveAndEnabled()) {
        Log::Info("Can not play a disabled audio source '" + gameObject().name + "'");
        return;
    }
    if (!oneShot) return;
    mixer_->PlayOneShot(*this, std::move(oneShot), volumeScale);
}

bool AudioSource::isPlaying() const { return mixer_ && mixer_->IsPlaying(*this); }

float AudioSource::time() const { return mixer_ ? mixer_->Time(*this) : 0.0f; }

// =============================================================================================
// Mixer: the game thread's side
// =============================================================================================

Mixer::Mixer() { slots_.reserve(kReservedSources); }

Mixer::~Mixer() {
    // Sources that outlive the mixer (never the case inside an engine) must not call back.
    for (Slot& s : slots_) s.source->mixer_ = nullptr;
}

Mixer::Slot* Mixer::FindSlot(const AudioSource& source) {
    for (Slot& s : slots_)
        if (s.source == &source) return &s;
    return nullptr;
}

const Mixer::Slot* Mixer::FindSlot(const AudioSource& source) const {
    for (const Slot& s : slots_)
        if (s.source == &source) return &s;
    return nullptr;
}

float Mixer::TargetGain(const AudioSource& source, float scale) {
    return source.mute ? 0.0f : Clamp01(source.volume) * std::max(scale, 0.0f);
}

void Mixer::SetTarget(Voice& voice, float target) {
    if (!voice.playing && !voice.paused) {
        voice.gain = voice.targetGain = target;
        voice.gainStep = 0.0f;
        voice.rampLeft = 0;
        return;
    }
    if (target == voice.targetGain) return;
    voice.targetGain = target;
    voice.gainStep = (target - voice.gain) / static_cast<float>(kGainRampFrames);
    voice.rampLeft = kGainRampFrames;
}

void Mixer::Add(AudioSource& source) {
    std::lock_guard lock(mutex_);
    if (FindSlot(source)) return;
    Slot slot;
    slot.source = &source;
    slot.voice.owner = &source;
    slots_.push_back(std::move(slot));
}

void Mixer::Remove(const AudioSource& source) {
    std::lock_guard lock(mutex_);
    std::erase_if(slots_, [&](const Slot& s) { return s.source == &source; });
    for (Voice& v : oneShots_)
        if (v.owner == &source) v = Voice{};
}

void Mixer::Forget(Component& component) {
    if (auto* source = dynamic_cast<AudioSource*>(&component)) {
        Remove(*source);
        source->mixer_ = nullptr;
    }
}

void Mixer::Play(AudioSource& source) {
    std::lock_guard lock(mutex_);
    Slot* slot = FindSlot(source);
    if (!slot) return;
    Voice& v = slot->voice;
    v.hold = source.clip;
    v.clip = v.hold.get();
    v.position = 0.0;
    v.loop = source.loop;
    v.pitch = source.pitch;
    v.gain = v.targetGain = TargetGain(source, 1.0f);
    v.gainStep = 0.0f;
    v.rampLeft = 0;
    v.paused = false;
    v.playing = Playable(v.clip);
    if (!v.playing) {
        v.hold.reset();
        v.clip = nullptr;
    }
}

void Mixer::Stop(const AudioSource& source) {
    std::lock_guard lock(mutex_);
    if (Slot* slot = FindSlot(source)) {
        Voice& v = slot->voice;
        v.playing = v.paused = false;
        v.position = 0.0;
        v.hold.reset();
        v.clip = nullptr;
    }
    for (Voice& v : oneShots_)
        if (v.owner == &source) v = Voice{};
}

void Mixer::SetPaused(const AudioSource& source, bool paused) {
    std::lock_guard lock(mutex_);
    Slot* slot = FindSlot(source);
    if (!slot) return;
    Voice& v = slot->voice;
    if (paused && v.playing) {
        v.playing = false;
        v.paused = true;
    } else if (!paused && v.paused) {
        v.paused = false;
        v.playing = true;
    }
}

void Mixer::PlayOneShot(AudioSource& source, std::shared_ptr<AudioClip> clip, float volumeScale) {
    if (!Playable(clip.get())) return;
    std::lock_guard lock(mutex_);
    if (!FindSlot(source)) return;
    Voice* pick = nullptr;
    for (Voice& v : oneShots_) {
        if (!v.playing) {
            pick = &v;
            break;
        }
        if (!pick || v.started < pick->started) pick = &v;
    }
    Voice& v = *pick;
    v = Voice{};
    v.owner = &source;
    v.hold = std::move(clip);
    v.clip = v.hold.get();
    v.pitch = source.pitch;
    v.scale = volumeScale;
    v.gain = v.targetGain = TargetGain(source, volumeScale);
    v.started = ++oneShotCounter_;
    v.playing = true;
}

bool Mixer::IsPlaying(const AudioSource& source) const {
    std::lock_guard lock(mutex_);
    if (const Slot* slot = FindSlot(source); slot && slot->voice.playing) return true;
    for (const Voice& v : oneShots_)
        if (v.owner == &source && v.playing) return true;
    return false;
}

float Mixer::Time(const AudioSource& source) const {
    std::lock_guard lock(mutex_);
    const Slot* slot = FindSlot(source);
    if (!slot || !slot->voice.clip) return 0.0f;
    return static_cast<float>(slot->voice.position / static_cast<double>(slot->voice.clip->frequency));
}

int Mixer::playingCount() const {
    std::lock_guard lock(mutex_);
    int n = 0;
    for (const Slot& s : slots_) n += s.voice.playing ? 1 : 0;
    return n;
}

void Mixer::Sync() {
    std::lock_guard lock(mutex_);
    for (Slot& s : slots_) {
        Voice& v = s.voice;
        const AudioSource& src = *s.source;
        if ((v.playing || v.paused) && src.clip.get() != v.clip) {
            // A new clip on a playing source stops it, as in any engine: Play starts the new one.
            v.playing = v.paused = false;
            v.position = 0.0;
        }
        if (!v.playing && !v.paused) {
            v.hold.reset();  // the voice ended on the audio thread: free its clip here
            v.clip = nullptr;
            v.position = 0.0;
        }
        v.loop = src.loop;
        v.pitch = src.pitch;
        SetTarget(v, TargetGain(src, 1.0f));
    }
    for (Voice& v : oneShots_) {
        if (!v.playing) {
            if (v.hold) v = Voice{};
            continue;
        }
        v.pitch = v.owner->pitch;
        SetTarget(v, TargetGain(*v.owner, v.scale));
    }
}

// =============================================================================================
// Mixer: the audio thread's side
// =============================================================================================

bool Mixer::MixVoice(Voice& v, float* out, int frames, int channels, int sampleRate) {
    const AudioClip& clip = *v.clip;
    const float* s = clip.samples.data();
    const int ch = clip.channels;
    const int n = clip.samplesPerChannel();
    const double length = static_cast<double>(n);
    // Clip frames per output frame. At the same rate and pitch 1 it is exactly 1 and the
    // playhead stays on whole frames, so the clip's samples pass through unchanged.
    const double step = static_cast<double>(clip.frequency) / static_cast<double>(sampleRate) *
                        static_cast<double>(std::min(v.pitch, 3.0f));
    if (!(step > 0.0)) return true;  // pitch 0 holds the playhead and sounds nothing

    double pos = v.position;
    float gain = v.gain;
    for (int f = 0; f < frames; ++f) {
        if (v.rampLeft > 0) gain = --v.rampLeft == 0 ? v.targetGain : gain + v.gainStep;
        const int i0 = static_cast<int>(pos);
        const float t = static_cast<float>(pos - static_cast<double>(i0));
        float left = s[i0 * ch];
        float right = ch == 2 ? s[i0 * ch + 1] : left;
        if (t != 0.0f) {
            // Between two frames: the next one is the first frame again when looping, silence
            // after the end otherwise.
            int i1 = i0 + 1;
            float nextLeft = 0.0f, nextRight = 0.0f;
            if (i1 >= n && v.loop) i1 = 0;
            if (i1 < n) {
                nextLeft = s[i1 * ch];
                nextRight = ch == 2 ? s[i1 * ch + 1] : nextLeft;
            }
            left = left + (nextLeft - left) * t;
            right = right + (nextRight - right) * t;
        }
        float* o = out + static_cast<ptrdiff_t>(f) * channels;
        if (channels == 1) {
            o[0] += (ch == 2 ? (left + right) * 0.5f : left) * gain;
        } else {
            o[0] += left * gain;
            o[1] += right * gain;
        }
        pos += step;
        if (pos >= length) {
            if (!v.loop) {
                v.gain = gain;
                v.position = 0.0;
                return false;
            }
            pos = pos - length;
            if (pos >= length) pos = std::fmod(pos, length);  // clips shorter than one step
        }
    }
    v.position = pos;
    v.gain = gain;
    return true;
}

void Mixer::Render(float* out, int frames, int channels, int sampleRate) {
    if (!out || frames <= 0 || channels <= 0) return;
    const size_t count = static_cast<size_t>(frames) * static_cast<size_t>(channels);
    std::memset(out, 0, count * sizeof(float));
    if (sampleRate <= 0 || AudioListener::pause.load(std::memory_order_relaxed)) return;

    std::lock_guard lock(mutex_);
    for (Slot& s : slots_) {
        Voice& v = s.voice;
        if (v.playing && v.clip && !MixVoice(v, out, frames, channels, sampleRate)) v.playing = false;
    }
    for (Voice& v : oneShots_)
        if (v.playing && v.clip && !MixVoice(v, out, frames, channels, sampleRate)) v.playing = false;

    // Global volume glides from what was heard to the listener's value by 1/kGainRampFrames a frame.
    const float target = Clamp01(AudioListener::volume.load(std::memory_order_relaxed));
    constexpr float kGlobalStep = 1.0f / static_cast<float>(kGainRampFrames);
    for (int f = 0; f < frames; ++f) {
        if (globalGain_ < target)
            globalGain_ = std::min(globalGain_ + kGlobalStep, target);
        else if (globalGain_ > target)
            globalGain_ = std::max(globalGain_ - kGlobalStep, target);
        float* o = out + static_cast<ptrdiff_t>(f) * channels;
        for (int c = 0; c < channels; ++c) o[c] = std::min(std::max(o[c] * globalGain_, -1.0f), 1.0f);
    }
}

}  // namespace squish
