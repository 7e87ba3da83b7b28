// Clips, sources and the mixer; how the threads meet is written down in platform/audio.h.
#pragma once

#include <array>
#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/core/engine.h"

namespace squish {

// Float PCM, interleaved by channel. Held by std::shared_ptr and shared by every source that
// plays it.
class AudioClip {
public:
    std::string name;
    int frequency = 48000;       // frames per second (Hz)
    int channels = 1;            // 1 (mono) or 2 (stereo, left first)
    std::vector<float> samples;  // interleaved, nominally in [-1, 1]

    [[nodiscard]] static std::shared_ptr<AudioClip> Create(std::string name, std::vector<float> samples,
                                                           int channels = 1, int frequency = 48000);

    // Frames: samples.size() / channels.
    [[nodiscard]] int samplesPerChannel() const {
        return channels > 0 ? static_cast<int>(samples.size()) / channels : 0;
    }
    // Seconds.
    [[nodiscard]] float length() const {
        return frequency > 0 ? static_cast<float>(samplesPerChannel()) / static_cast<float>(frequency) : 0.0f;
    }
};

class Mixer;

// Plays a clip through the mixer. Sources start stopped unless `playOnAwake` is set: then the
// source plays its clip each time it is enabled (the first time when its object first becomes
// active). Disabling the source or deactivating its object stops it; destroying it forgets it.
class AudioSource : public Component {
public:
    std::shared_ptr<AudioClip> clip;
    bool loop = false;        // a looping clip continues at its first frame after its last one
    bool playOnAwake = true;  // play on enable (when there is a clip)
    bool mute = false;        // silences the source without stopping it
    float volume = 1.0f;      // 0..1, default 1; clamped when mixed
    float pitch = 1.0f;       // playback rate factor, default 1 (0..3; 0 holds the playhead)

    // Plays the clip from its start (restarts when already playing). Nothing happens without a
    // clip; on a source that is not active and enabled it logs one line and does nothing.
    void Play();
    // Stops the clip and every one-shot of this source; the next Play starts at 0.
    void Stop();
    // Holds the playhead; UnPause (or nothing else: Play restarts) continues from there.
    void Pause();
    void UnPause();
    // Plays `oneShot` once over whatever this source plays, at volume * volumeScale. It does not
    // change `clip`. Up to Mixer::kOneShotVoices sound at once across the process; the oldest
    // gives way to a new one.
    void PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale = 1.0f);

    // True while the clip plays (not paused, not at its end) or any one-shot of this source sounds.
    [[nodiscard]] bool isPlaying() const;
    // Playhead in seconds into `clip` (0 when stopped).
    [[nodiscard]] float time() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    ~AudioSource() override;

private:
    friend class Mixer;
    Mixer* mixer_ = nullptr;  // set at Awake
};

// The listener of the scene. Its output volume and pause are process-wide, like the device's.
class AudioListener : public Component {
public:
    // Global output volume, 0..1, default 1: every source is heard at source volume x this.
    static inline std::atomic<float> volume{1.0f};
    // While true the mixer renders silence and no playhead moves.
    static inline std::atomic<bool> pause{false};
};

// =============================================================================================
// Mixer
// =============================================================================================

// Sums the playing sources into the caller's buffer. Deterministic: the same calls give the
// same samples. Each source's clip is resampled by linear interpolation when its rate (times
// pitch) differs from the output rate; at the same rate and pitch 1 a clip's samples come out
// unchanged (times the gains). Mono clips go to every output channel; a stereo clip to a mono
// output is averaged. Gain changes of a playing source (volume, mute, global volume) glide over
// kGainRampFrames output frames so a moving slider does not click; Play starts at full gain.
class Mixer : public EngineSystem {
public:
    static constexpr int kOneShotVoices = 32;
    static constexpr int kGainRampFrames = 256;  // ~5 ms at 48 kHz

    Mixer();
    ~Mixer() override;

    // Renders `frames` frames of `channels` interleaved floats at `sampleRate` Hz into `out`
    // (frames * channels floats, overwritten), advancing every playhead. Output is clamped to
    // [-1, 1]. Safe on the audio thread; allocates nothing.
    void Render(float* out, int frames, int channels = 2, int sampleRate = 48000);

    // Copies the sources' fields into the playback state and releases the clips of voices that
    // ended. Runs after the late step of every frame; call it yourself to hear a change at once.
    void Sync();
    void AfterLateStep(Engine&) override { Sync(); }
    void Forget(Component& component) override;

    // Sources that are registered (awake, not destroyed) and playing.
    [[nodiscard]] int playingCount() const;

private:
    friend class AudioSource;

    // Playback state: only ever touched under `mutex_`.
    struct Voice {
        const AudioSource* owner = nullptr;  // source voices: the source; one-shots: who played it
        std::shared_ptr<AudioClip> hold;     // keeps `clip` alive; released on the game thread
        const AudioClip* clip = nullptr;
        double position = 0.0;  // frames into the clip, fractional when resampling
        float pitch = 1.0f;
        float gain = 1.0f;  // current gain (source volume, mute, scale)
        float targetGain = 1.0f;
        float gainStep = 0.0f;      // per output frame while gliding to targetGain
        int rampLeft = 0;           // output frames of the glide still to go
        float scale = 1.0f;         // one-shot volume scale
        std::uint64_t started = 0;  // one-shots: order of starting, to steal the oldest
        bool loop = false;
        bool playing = false;
        bool paused = false;
    };
    struct Slot {
        AudioSource* source = nullptr;
        Voice voice;
    };

    void Add(AudioSource& source);
    void Remove(const AudioSource& source);
    void Play(AudioSource& source);
    void Stop(const AudioSource& source);
    void SetPaused(const AudioSource& source, bool paused);
    void PlayOneShot(AudioSource& source, std::shared_ptr<AudioClip> clip, float volumeScale);
    [[nodiscard]] bool IsPlaying(const AudioSource& source) const;
    [[nodiscard]] float Time(const AudioSource& source) const;

    Slot* FindSlot(const AudioSource& source);
    const Slot* FindSlot(const AudioSource& source) const;
    static float TargetGain(const AudioSource& source, float scale);
    static void SetTarget(Voice& voice, float target);
    // Adds one voice into `out`; returns false when a non-looping voice reached its end.
    static bool MixVoice(Voice& voice, float* out, int frames, int channels, int sampleRate);

    mutable std::mutex mutex_;
    std::vector<Slot> slots_;  // registered sources; capacity reserved up front
    std::array<Voice, kOneShotVoices> oneShots_{};
    std::uint64_t oneShotCounter_ = 0;
    float globalGain_ = 1.0f;  // AudioListener::volume as heard, gliding like a source's gain
};

}  // namespace squish
