/*
 * Plays clips on sources and mixes them into float buffers, with the game's calls on one thread
 * and Render on another. An AudioSource call goes through its Mixer to Start or Halt, which write
 * a channel's atomics and bump its generation. The next Render sees the moved generation in
 * MixChannel, resets its private Voice and lets MixVoice add the samples. Progress comes back
 * through running, ended and position, which Sounds and Time check against the generation. Sync
 * has to run regularly: it forwards changed fields, gives up finished channels and frees retired
 * clips. Awake must register a source before its other calls have an effect.
 */
#include "platform/audio/audio.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <utility>

namespace squish {

namespace {

constexpr size_t kReservedRetired = 256;  // clips waiting to be freed; more allocate on the game thread

float Clamp01(float v) { return std::min(std::max(v, 0.0f), 1.0f); }

// MixVoice and Time rely on this check: one reads frame 0 without testing for it, the other
// divides by the frequency. Only whole frames count, so five stereo samples make two frames, and a
// single stereo sample makes none and is refused.
bool Playable(const AudioClip* clip) {
    return clip && clip->frequency > 0 && (clip->channels == 1 || clip->channels == 2) && clip->samplesPerChannel() > 0;
}

}  // namespace

// =============================================================================================
// AudioClip
// =============================================================================================

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, std::vector<float> samples, int channels,
                                             int frequency) {
    // Nothing is validated here; a clip with unusable values is turned away by Playable when it is
    // played.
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
    // When the table is full, Add leaves channel_ at -1 but mixer_ is still set, so later Play
    // calls return quietly instead of logging.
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

// After OnDestroy or Forget mixer_ is null and this does nothing. For a source destroyed without
// either, it takes the raw pointer out of owners_ before it dangles.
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
    // The enabled check comes first, so a null clip on a disabled source still logs a line.
    if (!oneShot) return;
    mixer_->PlayOneShot(*this, std::move(oneShot), volumeScale);
}

bool AudioSource::isPlaying() const { return mixer_ && mixer_->IsPlaying(*this); }

float AudioSource::time() const { return mixer_ ? mixer_->Time(*this) : 0.0f; }

// =============================================================================================
// Mixer: the game thread's side
// =============================================================================================

Mixer::Mixer()
    : channels_(std::make_unique<Channel[]>(kChannels)),
      voices_(std::make_unique<Voice[]>(kChannels)),
      owners_(kChannels) {
    freeChannels_.reserve(kMaxSources);
    // Pushed from the highest index down, so pop_back hands out channel 32 first and Render's walk
    // stays short. Channels 0 to 31 are never in this list; PlayOneShot picks among them itself.
    for (int i = kChannels - 1; i >= kOneShotVoices; --i) freeChannels_.push_back(i);
    retiring_.reserve(kReservedRetired);
}

Mixer::~Mixer() {
    // Sources that outlive the mixer (never the case inside an engine) must not call back.
    for (Owner& o : owners_)
        if (o.source && o.source->mixer_ == this) {
            // With mixer_ null the source's own destructor skips Remove. A source that also owns
            // one-shot voices appears several times in owners_, and the test above passes only the
            // first time.
            o.source->mixer_ = nullptr;
            o.source->channel_ = -1;
        }
}

float Mixer::TargetGain(const AudioSource& source, float scale) {
    // The volume is clamped at both ends but the scale only at 0, so a one-shot may go above full
    // gain: volume 0.8 with scale 2 gives 1.6. Render clamps the finished sum.
    return source.mute ? 0.0f : Clamp01(source.volume) * std::max(scale, 0.0f);
}

// The end is recorded as a generation, not a flag. If generation 4 ends just as Play moves to 5,
// the late store of 4 does not match and the new playback still counts. A channel also counts as
// sounding before Render has taken it up.
bool Mixer::Sounds(int i) const {
    const Channel& c = channels_[static_cast<size_t>(i)];
    return c.wish.load(std::memory_order_relaxed) == Wish::Play && !owners_[static_cast<size_t>(i)].paused &&
           c.ended.load(std::memory_order_acquire) != c.generation.load(std::memory_order_relaxed);
}

// With 7 buffers begun and 6 done, the clip is stamped 7 and kept until blocksDone_ reaches 7.
// With no buffer in progress both counters are equal, and the FreeRetired below lets go of it at
// once.
void Mixer::Release(std::shared_ptr<AudioClip> clip) {
    if (clip) {
        // Called after the generation moved: a buffer begun from here on no longer reads the clip.
        retiring_.push_back({std::move(clip), blocksBegun_.load(std::memory_order_seq_cst)});
    }
    FreeRetired();
}

void Mixer::FreeRetired() {
    // The acquire pairs with the release at the end of Render, so the reads of a finished buffer
    // come before the clip is freed.
    const std::uint64_t done = blocksDone_.load(std::memory_order_acquire);
    std::erase_if(retiring_, [done](const Retired& r) { return r.block <= done; });
}

// The caller must have put the new clip into the owner's hold already, and must keep the old one
// alive until this returns: Render may read the old clip until it sees the new generation.
void Mixer::Start(int i, float gain, float pitch, bool loop) {
    Channel& c = channels_[static_cast<size_t>(i)];
    Owner& o = owners_[static_cast<size_t>(i)];
    o.paused = false;
    c.clip.store(o.hold.get(), std::memory_order_relaxed);
    c.wish.store(Wish::Play, std::memory_order_relaxed);
    c.paused.store(false, std::memory_order_relaxed);
    c.loop.store(loop, std::memory_order_relaxed);
    c.pitch.store(pitch, std::memory_order_relaxed);
    c.gain.store(gain, std::memory_order_relaxed);
    c.generation.fetch_add(1, std::memory_order_seq_cst);  // publishes the fields above
}

void Mixer::Halt(int i) {
    Channel& c = channels_[static_cast<size_t>(i)];
    Owner& o = owners_[static_cast<size_t>(i)];
    o.paused = false;
    c.wish.store(Wish::Stop, std::memory_order_relaxed);
    c.clip.store(nullptr, std::memory_order_relaxed);
    c.paused.store(false, std::memory_order_relaxed);
    // The bump has to come before Release. Stamped earlier, the clip could be freed under a buffer
    // that began after the stamp and still ran the old generation.
    c.generation.fetch_add(1, std::memory_order_seq_cst);
    Release(std::move(o.hold));
    o.hold.reset();
}

void Mixer::Add(AudioSource& source) {
    if (source.channel_ >= 0) return;
    if (freeChannels_.empty()) {
        Log::Error("Audio source '" + source.gameObject().name + "' stays silent: more than " +
                   std::to_string(kMaxSources) + " sources at once");
        return;
    }
    // The channel freed last is reused first. Its generation carries on from the previous owner,
    // so Render never mistakes the new source for the old playback.
    const int i = freeChannels_.back();
    freeChannels_.pop_back();
    owners_[static_cast<size_t>(i)] = Owner{};
    owners_[static_cast<size_t>(i)].source = &source;
    source.channel_ = i;
    ++registered_;
    // The count only grows; a removed source's channel is still walked, but its voice is not
    // playing and MixChannel returns early.
    if (i >= channelCount_.load(std::memory_order_relaxed)) channelCount_.store(i + 1, std::memory_order_release);
}

void Mixer::Remove(AudioSource& source) {
    const int i = source.channel_;
    if (i < 0) return;
    // Halt must run before the owner is cleared: overwriting Owner would drop the hold directly,
    // without waiting for a buffer that still reads the clip.
    Halt(i);
    owners_[static_cast<size_t>(i)] = Owner{};
    freeChannels_.push_back(i);
    source.channel_ = -1;
    --registered_;
    for (int k = 0; k < kOneShotVoices; ++k)
        if (owners_[static_cast<size_t>(k)].source == &source) {
            Halt(k);
            owners_[static_cast<size_t>(k)] = Owner{};
        }
}

void Mixer::Forget(Component& component) {
    if (auto* source = dynamic_cast<AudioSource*>(&component)) {
        Remove(*source);
        source->mixer_ = nullptr;
    }
}

void Mixer::Play(AudioSource& source) {
    const int i = source.channel_;
    if (i < 0) return;
    // Playing without a usable clip also ends whatever the channel was playing before.
    if (!Playable(source.clip.get())) {
        Halt(i);
        return;
    }
    // The old clip stays in a local until Start has bumped the generation; only then may Release
    // stamp it.
    std::shared_ptr<AudioClip> old = std::exchange(owners_[static_cast<size_t>(i)].hold, source.clip);
    Start(i, TargetGain(source, 1.0f), source.pitch, source.loop);
    Release(std::move(old));
}

void Mixer::Stop(AudioSource& source) {
    if (source.channel_ >= 0) Halt(source.channel_);
    for (int k = 0; k < kOneShotVoices; ++k)
        if (owners_[static_cast<size_t>(k)].source == &source) {
            Halt(k);
            owners_[static_cast<size_t>(k)].source = nullptr;
        }
}

void Mixer::SetPaused(AudioSource& source, bool paused) {
    const int i = source.channel_;
    if (i < 0) return;
    Owner& o = owners_[static_cast<size_t>(i)];
    // Only the source's own channel is paused; its one-shots play on. Pausing a stopped or
    // finished channel is ignored, so a later UnPause has nothing to resume.
    if (paused && Sounds(i)) {
        o.paused = true;
        channels_[static_cast<size_t>(i)].paused.store(true, std::memory_order_relaxed);
    } else if (!paused && o.paused) {
        o.paused = false;
        channels_[static_cast<size_t>(i)].paused.store(false, std::memory_order_relaxed);
    }
}

void Mixer::PlayOneShot(AudioSource& source, std::shared_ptr<AudioClip> clip, float volumeScale) {
    if (!Playable(clip.get()) || source.channel_ < 0) return;
    int pick = -1;
    // Takes the first silent voice. When all 32 sound, the smallest started number wins: among 41,
    // 38 and 40 the voice with 38 is cut off.
    for (int k = 0; k < kOneShotVoices; ++k) {
        if (!Sounds(k)) {
            pick = k;
            break;
        }
        if (pick < 0 || owners_[static_cast<size_t>(k)].started < owners_[static_cast<size_t>(pick)].started) pick = k;
    }
    Owner& o = owners_[static_cast<size_t>(pick)];
    std::shared_ptr<AudioClip> old = std::exchange(o.hold, std::move(clip));
    o.source = &source;
    o.scale = volumeScale;
    o.started = ++oneShotCounter_;
    Start(pick, TargetGain(source, volumeScale), source.pitch, false);
    Release(std::move(old));
}

bool Mixer::IsPlaying(const AudioSource& source) const {
    if (source.channel_ >= 0 && Sounds(source.channel_)) return true;
    for (int k = 0; k < kOneShotVoices; ++k)
        if (owners_[static_cast<size_t>(k)].source == &source && Sounds(k)) return true;
    return false;
}

float Mixer::Time(const AudioSource& source) const {
    const int i = source.channel_;
    if (i < 0) return 0.0f;
    const Channel& c = channels_[static_cast<size_t>(i)];
    const AudioClip* clip = owners_[static_cast<size_t>(i)].hold.get();
    // Until running matches, position still belongs to the previous playback and must not be
    // reported for the new clip.
    if (!clip || c.running.load(std::memory_order_acquire) != c.generation.load(std::memory_order_relaxed))
        return 0.0f;  // not taken up yet: it starts at 0
    return static_cast<float>(c.position.load(std::memory_order_relaxed) / static_cast<double>(clip->frequency));
}

int Mixer::playingCount() const {
    int n = 0;
    for (int i = kOneShotVoices; i < kChannels; ++i) n += owners_[static_cast<size_t>(i)].source && Sounds(i) ? 1 : 0;
    return n;
}

void Mixer::Sync() {
    const int count = channelCount_.load(std::memory_order_relaxed);
    for (int i = kOneShotVoices; i < count; ++i) {
        Owner& o = owners_[static_cast<size_t>(i)];
        if (!o.source) continue;
        const AudioSource& src = *o.source;
        Channel& c = channels_[static_cast<size_t>(i)];
        // A new clip on a playing source stops it, as in any engine: Play starts the new one. A
        // voice that reached its end gives its clip back here.
        if (o.hold && (src.clip != o.hold || (!o.paused && !Sounds(i)))) Halt(i);
        c.loop.store(src.loop, std::memory_order_relaxed);
        c.pitch.store(src.pitch, std::memory_order_relaxed);
        c.gain.store(TargetGain(src, 1.0f), std::memory_order_relaxed);
    }
    for (int k = 0; k < kOneShotVoices; ++k) {
        Owner& o = owners_[static_cast<size_t>(k)];
        if (!o.source) continue;
        // Clearing the source after the halt keeps later Syncs from halting the same finished
        // voice again and again.
        if (!Sounds(k)) {
            Halt(k);
            o.source = nullptr;
            continue;
        }
        Channel& c = channels_[static_cast<size_t>(k)];
        c.pitch.store(o.source->pitch, std::memory_order_relaxed);
        c.gain.store(TargetGain(*o.source, o.scale), std::memory_order_relaxed);
    }
    FreeRetired();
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
    // Written as a negation so that a NaN step is caught as well as zero and negative ones. Gain
    // glides stand still too while the playhead is held.
    if (!(step > 0.0)) return true;  // pitch 0 holds the playhead and sounds nothing

    double pos = v.position;
    float gain = v.gain;
    for (int f = 0; f < frames; ++f) {
        // The last frame of a glide takes targetGain itself, so rounding from 256 additions does
        // not remain in the gain.
        if (v.rampLeft > 0) gain = --v.rampLeft == 0 ? v.targetGain : gain + v.gainStep;
        // The position is below length here: it starts at 0 in a clip of at least one frame, and
        // the end of the loop wraps it or leaves.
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
            // One subtraction does the usual wrap: with length 4, position 4.5 becomes 0.5. A
            // one-frame clip with step 3 goes from 3 to 2, and fmod brings it to 0.
            pos = pos - length;
            if (pos >= length) pos = std::fmod(pos, length);  // clips shorter than one step
        }
    }
    v.position = pos;
    v.gain = gain;
    return true;
}

void Mixer::MixChannel(int i, float* out, int frames, int channels, int sampleRate) {
    Channel& c = channels_[static_cast<size_t>(i)];
    Voice& v = voices_[static_cast<size_t>(i)];
    // The generation first: a voice never reads a clip pointer older than the generation it runs.
    const std::uint32_t generation = c.generation.load(std::memory_order_seq_cst);
    if (generation != v.generation) {
        v = Voice{};
        v.generation = generation;
        if (c.wish.load(std::memory_order_relaxed) == Wish::Play) v.clip = c.clip.load(std::memory_order_relaxed);
        v.playing = v.clip != nullptr;
        v.gain = v.targetGain = c.gain.load(std::memory_order_relaxed);  // Play starts at full gain
        c.position.store(0.0, std::memory_order_relaxed);
        // Stored after the position reset, with release, so that Time sees the new position once
        // it sees this generation.
        c.running.store(generation, std::memory_order_release);
    }
    if (!v.playing || c.paused.load(std::memory_order_relaxed)) return;
    v.loop = c.loop.load(std::memory_order_relaxed);
    v.pitch = c.pitch.load(std::memory_order_relaxed);
    // A new target restarts the glide from the current gain. Muting at gain 1 steps by -1/256;
    // unmuting halfway, at 0.5, climbs by 0.5/256 over another 256 frames.
    if (const float target = c.gain.load(std::memory_order_relaxed); target != v.targetGain) {
        v.targetGain = target;
        v.gainStep = (target - v.gain) / static_cast<float>(kGainRampFrames);
        v.rampLeft = kGainRampFrames;
    }
    if (MixVoice(v, out, frames, channels, sampleRate)) {
        c.position.store(v.position, std::memory_order_relaxed);
        return;
    }
    v.playing = false;
    c.position.store(0.0, std::memory_order_relaxed);
    // Stores the generation read at the top, not the current one, which Play may have moved during
    // the mix.
    c.ended.store(generation, std::memory_order_release);
}

void Mixer::Render(float* out, int frames, int channels, int sampleRate) {
    if (!out || frames <= 0 || channels <= 0) return;
    // Counted before any generation is read. With sequentially consistent order on both sides,
    // either Release sees this buffer in its stamp or this buffer sees the moved generation and
    // leaves the old clip alone.
    blocksBegun_.fetch_add(1, std::memory_order_seq_cst);
    const size_t count = static_cast<size_t>(frames) * static_cast<size_t>(channels);
    std::memset(out, 0, count * sizeof(float));
    // Skipping the block leaves playheads, glides and generations untouched, so playback resumes
    // at the same frame. The block counters still advance, and retired clips can be freed during a
    // pause.
    if (sampleRate > 0 && !AudioListener::pause.load(std::memory_order_relaxed)) {
        // Sources in channel order, then the one-shots over them.
        const int used = channelCount_.load(std::memory_order_acquire);
        for (int i = kOneShotVoices; i < used; ++i) MixChannel(i, out, frames, channels, sampleRate);
        for (int i = 0; i < kOneShotVoices; ++i) MixChannel(i, out, frames, channels, sampleRate);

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
    // Must stay after the last read of a clip; the early return at the top comes before both
    // counters, which keeps them paired.
    blocksDone_.fetch_add(1, std::memory_order_release);
}

}  // namespace squish
