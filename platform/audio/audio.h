// Clips, sources and the mixer; how the threads meet is written down in platform/audio.h.
#pragma once

#include <array>
#include <atomic>
#include <memory>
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
    int channel_ = -1;        // the mixer's channel of this source; -1 without one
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
//
// The two threads share no lock. Every source and every one-shot voice is a channel in a table
// sized once: the game thread writes a channel's wishes (clip, loop, pitch, gain) and then bumps
// its generation; Render reads the generation first and starts over when it moved, and it writes
// back only what the game thread reads (the generation it runs, the one that reached its end,
// the playhead). So a stalled game thread (a long frame, a scene load, a page fault while it
// frees a clip) never holds the device callback, and the callback never waits for anything.
// Clips are freed on the game thread once no buffer that began before their release is still
// being rendered (two block counters, Render's only other writes).
class Mixer : public EngineSystem {
public:
    static constexpr int kOneShotVoices = 32;
    static constexpr int kGainRampFrames = 256;  // ~5 ms at 48 kHz
    // Sources registered at once; one beyond it stays silent and logs one line.
    static constexpr int kMaxSources = 1024;

    Mixer();
    ~Mixer() override;

    // Renders `frames` frames of `channels` interleaved floats at `sampleRate` Hz into `out`
    // (frames * channels floats, overwritten), advancing every playhead. Output is clamped to
    // [-1, 1]. Safe on the audio thread (one thread at a time calls it); takes no lock,
    // allocates nothing, frees nothing.
    void Render(float* out, int frames, int channels = 2, int sampleRate = 48000);

    // Copies the sources' fields to their channels and frees the clips no buffer can still be
    // reading. Runs after the late step of every frame; call it yourself to hear a change at once.
    void Sync();
    void AfterLateStep(Engine&) override { Sync(); }
    void Forget(Component& component) override;

    // Sources that are registered (awake, not destroyed) and playing.
    [[nodiscard]] int playingCount() const;
    // What the mixer holds for the game thread, for checking that a long session does not grow:
    // registered sources and clips waiting to be freed.
    [[nodiscard]] int registeredCount() const { return registered_; }
    [[nodiscard]] size_t retiringCount() const { return retiring_.size(); }

private:
    friend class AudioSource;

    enum class Wish : std::uint8_t { Stop, Play };

    // Shared between the threads; each field has one writer.
    struct Channel {
        // Game thread writes, Render reads.
        std::atomic<std::uint32_t> generation{0};  // bumped after every Play or Stop
        std::atomic<const AudioClip*> clip{nullptr};
        std::atomic<Wish> wish{Wish::Stop};
        std::atomic<bool> paused{false};
        std::atomic<bool> loop{false};
        std::atomic<float> pitch{1.0f};
        std::atomic<float> gain{1.0f};  // target: source volume, mute, one-shot scale
        // Render writes, the game thread reads.
        std::atomic<std::uint32_t> running{0};  // the generation Render has taken up
        std::atomic<std::uint32_t> ended{0};    // the generation that ran to its end
        std::atomic<double> position{0.0};      // frames into the clip of `running`
    };
    // Render's own state of a channel.
    struct Voice {
        std::uint32_t generation = 0;
        const AudioClip* clip = nullptr;
        double position = 0.0;  // frames into the clip, fractional when resampling
        float pitch = 1.0f;
        float gain = 1.0f;  // current gain
        float targetGain = 1.0f;
        float gainStep = 0.0f;  // per output frame while gliding to targetGain
        int rampLeft = 0;       // output frames of the glide still to go
        bool loop = false;
        bool playing = false;
    };
    // The game thread's own state of a channel.
    struct Owner {
        AudioSource* source = nullptr;    // sources: the source; one-shots: who played it
        std::shared_ptr<AudioClip> hold;  // keeps the channel's clip alive
        std::uint64_t started = 0;        // one-shots: order of starting, to steal the oldest
        float scale = 1.0f;               // one-shot volume scale
        bool paused = false;
    };
    struct Retired {
        std::shared_ptr<AudioClip> clip;
        std::uint64_t block;  // freed when this many buffers have been rendered to their end
    };

    void Add(AudioSource& source);
    void Remove(AudioSource& source);
    void Play(AudioSource& source);
    void Stop(AudioSource& source);
    void SetPaused(AudioSource& source, bool paused);
    void PlayOneShot(AudioSource& source, std::shared_ptr<AudioClip> clip, float volumeScale);
    [[nodiscard]] bool IsPlaying(const AudioSource& source) const;
    [[nodiscard]] float Time(const AudioSource& source) const;

    // Game thread: start or stop channel `i` with its owner's hold as the clip.
    void Start(int i, float gain, float pitch, bool loop);
    void Halt(int i);
    void Release(std::shared_ptr<AudioClip> clip);
    void FreeRetired();
    [[nodiscard]] bool Sounds(int i) const;  // the channel's current generation is playing
    static float TargetGain(const AudioSource& source, float scale);

    // Render: take up channel `i`'s wishes, then mix it.
    void MixChannel(int i, float* out, int frames, int channels, int sampleRate);
    // Adds one voice into `out`; returns false when a non-looping voice reached its end.
    static bool MixVoice(Voice& voice, float* out, int frames, int channels, int sampleRate);

    // Channels [0, kOneShotVoices) are the one-shot voices, the rest sources.
    static constexpr int kChannels = kOneShotVoices + kMaxSources;
    std::unique_ptr<Channel[]> channels_;
    std::unique_ptr<Voice[]> voices_;
    std::vector<Owner> owners_;
    std::vector<int> freeChannels_;                  // source channels not in use, the lowest last
    std::vector<Retired> retiring_;                  // reserved up front
    std::atomic<int> channelCount_{kOneShotVoices};  // channels Render walks: the highest in use + 1
    std::atomic<std::uint64_t> blocksBegun_{0};
    std::atomic<std::uint64_t> blocksDone_{0};
    std::uint64_t oneShotCounter_ = 0;
    int registered_ = 0;
    float globalGain_ = 1.0f;  // AudioListener::volume as heard, gliding like a source's gain
};

}  // namespace squish
