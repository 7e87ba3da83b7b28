#include "platform/audio.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>
#include <vector>

#include "tests/support/harness.h"

namespace squish {
namespace {

// Distinct, non-trivial sample values, so any gap, repeat or skip shows.
std::vector<float> Pattern(int frames, int channels = 1, float offset = 0.0f) {
    std::vector<float> s(static_cast<size_t>(frames * channels));
    for (size_t i = 0; i < s.size(); ++i) s[i] = 0.0011f * static_cast<float>((i * 37u) % 601u) - 0.33f + offset;
    return s;
}

class AudioTest : public test::EngineTest {
protected:
    void SetUp() override {
        AudioListener::volume = 1.0f;
        AudioListener::pause = false;
    }
    void TearDown() override {
        AudioListener::volume = 1.0f;
        AudioListener::pause = false;
        EngineTest::TearDown();
    }

    AudioSource& MakeSource(std::shared_ptr<AudioClip> clip, bool loop = false, const char* name = "source") {
        AudioSource& s = engine->CreateObject(name).AddComponent<AudioSource>();
        s.playOnAwake = false;
        s.clip = std::move(clip);
        s.loop = loop;
        return s;
    }
    Mixer& mixer() { return engine->GetSystem<Mixer>(); }
    std::vector<float> Render(int frames, int channels = 2, int rate = 48000) {
        std::vector<float> out(static_cast<size_t>(frames * channels), 123.0f);  // overwritten
        mixer().Render(out.data(), frames, channels, rate);
        return out;
    }
};

// =============================================================================================
// Looping
// =============================================================================================

TEST_F(AudioTest, LoopIsSampleExactAcrossBuffersAndLoopPoint) {
    constexpr int kClipFrames = 1000;
    const auto clip = AudioClip::Create("loop", Pattern(kClipFrames));
    // Buffer sizes the device might ask for, chained: smaller, equal to and larger than the clip,
    // and ones that end right on, before and after the loop point.
    const std::vector<std::vector<int>> patterns = {
        {512}, {1}, {999}, {1000}, {1001}, {7, 300, 2048, 13},
    };
    for (const auto& sizes : patterns) {
        SCOPED_TRACE(::testing::PrintToString(sizes));
        AudioSource& source = MakeSource(clip, true);
        source.Play();
        std::vector<float> all;
        while (all.size() < 2u * 3500u)
            for (int frames : sizes) {
                const std::vector<float> part = Render(frames);
                all.insert(all.end(), part.begin(), part.end());
            }
        for (size_t f = 0; f < all.size() / 2; ++f) {
            const float expected = clip->samples[f % kClipFrames];
            ASSERT_EQ(all[2 * f], expected) << "frame " << f;
            ASSERT_EQ(all[2 * f + 1], expected) << "frame " << f;
        }
        EXPECT_TRUE(source.isPlaying());
        engine->Destroy(source.gameObject());
        Step();
    }
}

TEST_F(AudioTest, LoopShorterThanOneOutputStepStillWraps) {
    // A 2-frame clip at 96 kHz advances 4 clip frames per output frame at pitch 2.
    const auto clip = AudioClip::Create("tiny", {0.25f, -0.5f}, 1, 96000);
    AudioSource& source = MakeSource(clip, true);
    source.pitch = 2.0f;
    source.Play();
    const std::vector<float> out = Render(64, 1);
    for (float v : out) ASSERT_EQ(v, 0.25f);
    EXPECT_TRUE(source.isPlaying());
}

// =============================================================================================
// Ends, one-shots, sums
// =============================================================================================

TEST_F(AudioTest, NonLoopingClipPlaysOnceThenStops) {
    const auto clip = AudioClip::Create("once", Pattern(300));
    AudioSource& source = MakeSource(clip);
    source.Play();
    EXPECT_TRUE(source.isPlaying());
    const std::vector<float> out = Render(512);
    for (int f = 0; f < 300; ++f) ASSERT_EQ(out[2 * f], clip->samples[f]) << f;
    for (int f = 300; f < 512; ++f) ASSERT_EQ(out[2 * f], 0.0f) << f;
    EXPECT_FALSE(source.isPlaying());
    EXPECT_EQ(source.time(), 0.0f);
    for (float v : Render(64)) ASSERT_EQ(v, 0.0f);

    source.Play();  // Play restarts from the first frame
    EXPECT_EQ(Render(1)[0], clip->samples[0]);
}

TEST_F(AudioTest, PlayOneShotSumsOverTheClipAndEndsAlone) {
    const auto bed = AudioClip::Create("bed", Pattern(400, 1, 0.1f));
    const auto shot = AudioClip::Create("shot", Pattern(100, 1, -0.05f));
    AudioSource& source = MakeSource(bed, true);
    source.volume = 0.5f;
    source.Play();
    Render(10);
    source.PlayOneShot(shot, 0.5f);  // heard at 0.5 * 0.5
    EXPECT_EQ(source.clip, bed);
    const std::vector<float> out = Render(200, 1);
    for (int f = 0; f < 200; ++f) {
        float expected = bed->samples[10 + f] * 0.5f;
        if (f < 100) expected += shot->samples[f] * 0.25f;
        ASSERT_EQ(out[f], expected) << f;
    }
    EXPECT_TRUE(source.isPlaying());

    source.PlayOneShot(shot);
    source.Stop();  // stops the one-shots too
    for (float v : Render(50)) ASSERT_EQ(v, 0.0f);
    EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioTest, SourcesSumAndTheOutputIsClamped) {
    const auto a = AudioClip::Create("a", Pattern(256, 1, 0.0f));
    const auto b = AudioClip::Create("b", Pattern(256, 1, 0.2f));
    MakeSource(a, true, "a").Play();
    MakeSource(b, true, "b").Play();
    const std::vector<float> out = Render(256, 1);
    for (int f = 0; f < 256; ++f) ASSERT_EQ(out[f], a->samples[f] + b->samples[f]) << f;

    const auto loud = AudioClip::Create("loud", {0.8f, -0.8f});
    MakeSource(loud, true, "loud1").Play();
    MakeSource(loud, true, "loud2").Play();
    const std::vector<float> clamped = Render(256, 1);
    for (float v : clamped) {
        ASSERT_LE(v, 1.0f);
        ASSERT_GE(v, -1.0f);
    }
    EXPECT_EQ(clamped[0], 1.0f);  // 0.8 + 0.8 + a + b > 1
    EXPECT_EQ(clamped[1], -1.0f);
}

// =============================================================================================
// Gains
// =============================================================================================

TEST_F(AudioTest, VolumeAndMuteGlideToTheirNewLevel) {
    const auto clip = AudioClip::Create("c", std::vector<float>(4096, 0.5f));
    AudioSource& source = MakeSource(clip, true);
    source.Play();
    EXPECT_EQ(Render(16, 1)[15], 0.5f);

    source.volume = 0.25f;
    EXPECT_EQ(Render(1, 1)[0], 0.5f) << "fields reach the mixer at the frame's end, not at once";
    Step();  // the frame's late step hands the new volume over
    const std::vector<float> ramp = Render(Mixer::kGainRampFrames + 64, 1);
    EXPECT_GT(ramp[0], 0.49f) << "no jump: the change glides";
    for (size_t i = 1; i < ramp.size(); ++i) ASSERT_LE(ramp[i], ramp[i - 1]) << i;
    for (size_t i = Mixer::kGainRampFrames; i < ramp.size(); ++i) ASSERT_EQ(ramp[i], 0.125f) << i;

    source.mute = true;
    mixer().Sync();
    const std::vector<float> muted = Render(Mixer::kGainRampFrames + 8, 1);
    EXPECT_EQ(muted.back(), 0.0f);
    EXPECT_TRUE(source.isPlaying()) << "mute silences without stopping";

    source.mute = false;
    source.volume = 7.0f;  // clamped to 1
    mixer().Sync();
    EXPECT_EQ(Render(Mixer::kGainRampFrames + 8, 1).back(), 0.5f);
}

TEST_F(AudioTest, PlayStartsAtTheSourceVolumeWithoutAGlide) {
    const auto clip = AudioClip::Create("c", std::vector<float>(64, 0.5f));
    AudioSource& source = MakeSource(clip);
    source.volume = 0.0f;
    source.Play();
    Render(8);
    source.volume = 0.6f;
    source.Play();
    EXPECT_EQ(Render(1, 1)[0], 0.5f * 0.6f);
}

TEST_F(AudioTest, GlobalVolumeScalesEverythingAndPauseHoldsThePlayheads) {
    const auto clip = AudioClip::Create("c", Pattern(2000));
    AudioSource& source = MakeSource(clip, true);
    source.volume = 0.5f;
    source.Play();
    AudioListener::volume = 0.25f;
    const std::vector<float> out = Render(1000, 1);
    EXPECT_GT(std::fabs(out[0]), std::fabs(clip->samples[0] * 0.5f * 0.25f)) << "the global change glides too";
    for (int f = Mixer::kGainRampFrames; f < 1000; ++f) ASSERT_EQ(out[f], clip->samples[f] * 0.5f * 0.25f) << f;

    AudioListener::pause = true;
    for (float v : Render(300, 1)) ASSERT_EQ(v, 0.0f);
    AudioListener::pause = false;
    EXPECT_EQ(Render(1, 1)[0], clip->samples[1000] * 0.5f * 0.25f) << "paused output moved no playhead";

    AudioListener::volume = 0.0f;
    EXPECT_EQ(Render(Mixer::kGainRampFrames, 1).back(), 0.0f);
    EXPECT_TRUE(source.isPlaying());
}

// =============================================================================================
// Formats
// =============================================================================================

struct RateCase {
    int clipRate;
    float pitch;
    int outRate;
};

TEST_F(AudioTest, OtherRatesAndPitchesAreResampledLinearly) {
    const auto mono = Pattern(400);
    for (const RateCase c : {RateCase{24000, 1.0f, 48000}, RateCase{48000, 0.5f, 48000}, RateCase{96000, 1.0f, 48000},
                             RateCase{48000, 2.0f, 48000}, RateCase{22050, 1.0f, 44100}}) {
        SCOPED_TRACE(::testing::Message() << c.clipRate << " Hz at pitch " << c.pitch << " to " << c.outRate);
        AudioSource& source = MakeSource(AudioClip::Create("r", mono, 1, c.clipRate));
        source.pitch = c.pitch;
        source.Play();
        const double step = static_cast<double>(c.clipRate) / c.outRate * c.pitch;
        const int frames = static_cast<int>(std::ceil(400 / step));
        const std::vector<float> out = Render(frames + 10, 1, c.outRate);
        for (int f = 0; f < frames; ++f) {
            const double pos = f * step;
            const int i = static_cast<int>(pos);
            const float t = static_cast<float>(pos - i);
            const float a = mono[static_cast<size_t>(i)];
            const float b = i + 1 < 400 ? mono[static_cast<size_t>(i + 1)] : 0.0f;
            const float expected = t == 0.0f ? a : a + (b - a) * t;
            ASSERT_FLOAT_EQ(out[static_cast<size_t>(f)], expected) << "frame " << f;
        }
        for (int f = frames; f < frames + 10; ++f) ASSERT_EQ(out[static_cast<size_t>(f)], 0.0f) << "after the end";
        EXPECT_FALSE(source.isPlaying());
        engine->Destroy(source.gameObject());
        Step();
    }
}

TEST_F(AudioTest, LoopingResampledClipKeepsItsPhaseAcrossTheLoopPoint) {
    // 44.1 kHz into 48 kHz: the playhead lands between frames, and keeps its fraction at the
    // wrap; between the last frame and the first it interpolates toward the first.
    constexpr int kFrames = 301;
    const auto mono = Pattern(kFrames);
    AudioSource& source = MakeSource(AudioClip::Create("r", mono, 1, 44100), true);
    source.Play();
    const double step = 44100.0 / 48000.0;
    std::vector<float> out;
    for (int i = 0; i < 7; ++i) {  // several buffers, several loops
        const std::vector<float> part = Render(173, 1);
        out.insert(out.end(), part.begin(), part.end());
    }
    for (size_t f = 0; f < out.size(); ++f) {
        const double pos = std::fmod(static_cast<double>(f) * step, kFrames);
        const int i = static_cast<int>(pos);
        const float t = static_cast<float>(pos - i);
        const float a = mono[static_cast<size_t>(i)], b = mono[static_cast<size_t>((i + 1) % kFrames)];
        ASSERT_NEAR(out[f], a + (b - a) * t, 1e-5f) << "frame " << f;
    }
}

TEST_F(AudioTest, ChannelsMapMonoToBothAndStereoToMonoAveraged) {
    const auto mono = AudioClip::Create("m", {0.5f, -0.25f});
    const auto stereo = AudioClip::Create("s", {0.5f, -0.25f, 0.1f, 0.3f}, 2);
    EXPECT_EQ(stereo->samplesPerChannel(), 2);
    EXPECT_FLOAT_EQ(stereo->length(), 2.0f / 48000.0f);
    struct Case {
        std::shared_ptr<AudioClip> clip;
        int outChannels;
        std::vector<float> expected;
    };
    for (const Case& c : {Case{mono, 2, {0.5f, 0.5f, -0.25f, -0.25f}}, Case{stereo, 2, {0.5f, -0.25f, 0.1f, 0.3f}},
                          Case{stereo, 1, {0.125f, 0.2f}}, Case{mono, 4, {0.5f, 0.5f, 0, 0, -0.25f, -0.25f, 0, 0}}}) {
        SCOPED_TRACE(::testing::Message() << c.clip->channels << " -> " << c.outChannels);
        AudioSource& source = MakeSource(c.clip);
        source.Play();
        EXPECT_EQ(Render(2, c.outChannels), c.expected);
        engine->Destroy(source.gameObject());
        Step();
    }
}

// =============================================================================================
// Lifecycle
// =============================================================================================

TEST_F(AudioTest, PlayOnAwakeDisableAndDestroy) {
    const auto clip = AudioClip::Create("c", Pattern(5000));
    AudioSource* source = nullptr;
    Build([&](Engine& e) {
        source = &e.CreateObject("auto").AddComponent<AudioSource>();
        source->clip = clip;  // set before the creation steps run, as a scene does
        source->loop = true;
    });
    EXPECT_TRUE(source->isPlaying()) << "playOnAwake plays when enabled";
    EXPECT_EQ(Render(100, 1)[0], clip->samples[0]);

    source->SetEnabled(false);
    EXPECT_FALSE(source->isPlaying());
    for (float v : Render(10, 1)) ASSERT_EQ(v, 0.0f);
    source->SetEnabled(true);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(Render(1, 1)[0], clip->samples[0]) << "enabled again: plays from the start";

    source->gameObject().SetActive(false);
    EXPECT_FALSE(source->isPlaying());
    source->Play();
    EXPECT_FALSE(source->isPlaying()) << "an inactive source does not play";
    EXPECT_TRUE(Log::Contains("Can not play a disabled audio source 'auto'"));
    source->gameObject().SetActive(true);
    EXPECT_EQ(mixer().playingCount(), 1);

    engine->Destroy(source->gameObject());
    Step();
    EXPECT_EQ(mixer().playingCount(), 0);
    for (float v : Render(64, 1)) ASSERT_EQ(v, 0.0f);
}

TEST_F(AudioTest, NoPlayOnAwakeWithoutAClipAndANewClipStopsTheOldOne) {
    AudioSource& source = engine->CreateObject("empty").AddComponent<AudioSource>();
    EXPECT_FALSE(source.isPlaying());
    source.Play();
    EXPECT_FALSE(source.isPlaying()) << "nothing to play";

    source.clip = AudioClip::Create("a", Pattern(1000));
    source.loop = true;
    source.Play();
    Render(10);
    source.clip = AudioClip::Create("b", Pattern(1000, 1, 0.1f));
    Step();
    EXPECT_FALSE(source.isPlaying()) << "a new clip stops the source";
    source.Play();
    EXPECT_EQ(Render(1, 1)[0], source.clip->samples[0]);
}

TEST_F(AudioTest, PauseHoldsAndUnPauseContinues) {
    const auto clip = AudioClip::Create("c", Pattern(1000));
    AudioSource& source = MakeSource(clip, true);
    source.Play();
    Render(100);
    source.Pause();
    EXPECT_FALSE(source.isPlaying());
    for (float v : Render(50)) ASSERT_EQ(v, 0.0f);
    EXPECT_FLOAT_EQ(source.time(), 100.0f / 48000.0f);
    source.UnPause();
    EXPECT_EQ(Render(1, 1)[0], clip->samples[100]);
}

// The device thread renders while the game thread plays, stops and changes volumes.
TEST_F(AudioTest, RenderOnAnotherThreadWhileTheGameChangesSources) {
    AudioSource& a = MakeSource(nullptr, true, "a");
    AudioSource& b = MakeSource(nullptr, false, "b");
    Mixer& m = mixer();
    std::atomic<bool> stop{false};
    std::atomic<int> bad{0};
    std::thread device([&] {
        std::vector<float> buffer(512 * 2);
        while (!stop) {
            m.Render(buffer.data(), 512, 2, 48000);
            for (float v : buffer)
                if (!(v >= -1.0f && v <= 1.0f)) ++bad;
        }
    });
    // Fresh clips, dropped by the game at once: the mixer must keep each alive while it sounds
    // and free it on this thread (the address sanitizer sees any read of a freed clip).
    for (int i = 0; i < 300; ++i) {
        a.volume = static_cast<float>(i % 10) / 10.0f;
        if (i % 3 == 0) {
            a.clip = AudioClip::Create("a", Pattern(100 + i));
            a.Play();
        }
        if (i % 7 == 0) a.Stop();
        b.PlayOneShot(AudioClip::Create("shot", Pattern(50 + i)), 0.5f);
        b.clip = (i % 2 == 0) ? AudioClip::Create("b", Pattern(64)) : nullptr;
        if (b.clip) b.Play();
        Step();
        std::this_thread::yield();
    }
    stop = true;
    device.join();
    EXPECT_EQ(bad.load(), 0);
}

// =============================================================================================
// The device thread against a stalled game thread
// =============================================================================================

// A sound device on a thread of its own with a clock of its own: each block it pulls is 512
// frames (10.7 ms at 48 kHz) of its time, pulled as fast as the mixer renders, up to the block
// the test allows. It keeps every block it rendered.
class FakeDevice {
public:
    static constexpr int kBlock = 512;
    static constexpr int kMaxBlocks = 64;

    explicit FakeDevice(Mixer& mixer) : mixer_(mixer), output_(static_cast<size_t>(kMaxBlocks) * kBlock * 2) {
        thread_ = std::thread([this] { Loop(); });
    }
    ~FakeDevice() {
        stop_ = true;
        thread_.join();
    }
    void Allow(int blocks) { allowed_ = std::min(blocks, kMaxBlocks); }
    [[nodiscard]] int rendered() const { return rendered_.load(std::memory_order_acquire); }
    // Waits (a safety limit, not a measurement) until the device has rendered `blocks`.
    bool WaitFor(int blocks) const {
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (rendered() < blocks)
            if (std::chrono::steady_clock::now() > limit)
                return false;
            else
                std::this_thread::yield();
        return true;
    }
    // Left channel of output frame `f` of the device's clock.
    [[nodiscard]] float Left(int f) const { return output_[static_cast<size_t>(f) * 2]; }

private:
    void Loop() {
        while (!stop_) {
            const int n = rendered_.load(std::memory_order_relaxed);
            if (n >= allowed_) {
                std::this_thread::yield();
                continue;
            }
            mixer_.Render(output_.data() + static_cast<size_t>(n) * kBlock * 2, kBlock, 2, 48000);
            rendered_.store(n + 1, std::memory_order_release);
        }
    }
    Mixer& mixer_;
    std::vector<float> output_;
    std::atomic<int> allowed_{0};
    std::atomic<int> rendered_{0};
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// The game thread stalls for 200 ms of the device's time inside a mixer call (freeing a clip
// whose memory is slow to give back). The device keeps pulling blocks all through it, the loop
// that plays goes on sample by sample, the clip is freed on the game thread, and a sound the
// game starts while the device runs begins at the first frame of the next block.
TEST_F(AudioTest, AStalledGameThreadNeverHoldsTheDeviceAndNewSoundsStartAtTheNextBlock) {
    constexpr int kLoopFrames = 1000;
    constexpr int kStallBlocks = 19;  // 19 x 512 frames = 203 ms at 48 kHz
    const auto loop = AudioClip::Create("loop", Pattern(kLoopFrames));
    AudioSource& bed = MakeSource(loop, true, "bed");
    bed.Play();

    FakeDevice device(mixer());
    device.Allow(4);
    ASSERT_TRUE(device.WaitFor(4));

    const std::thread::id game = std::this_thread::get_id();
    std::atomic<int> blocksDuringStall{-1};
    std::atomic<bool> freedOnGame{false};
    {
        auto* stall = new AudioClip;
        stall->name = "stall";
        stall->samples.assign(4096, 0.0f);  // silent: the output is the loop's alone
        AudioSource& slow = MakeSource(nullptr, false, "slow");
        slow.clip = std::shared_ptr<AudioClip>(stall, [&](AudioClip* c) {
            freedOnGame = std::this_thread::get_id() == game;
            const int before = device.rendered();
            device.Allow(before + kStallBlocks);
            device.WaitFor(before + kStallBlocks);
            blocksDuringStall = device.rendered() - before;
            delete c;
        });
        slow.Play();
        device.Allow(5);
        ASSERT_TRUE(device.WaitFor(5));  // the device has taken the stall clip up
        slow.clip.reset();
        slow.Stop();  // the mixer lets go of the clip: the game thread stalls in its deleter
        mixer().Sync();
    }
    ASSERT_EQ(blocksDuringStall.load(), kStallBlocks) << "the device was held while the game thread stalled";
    EXPECT_TRUE(freedOnGame.load()) << "a clip is freed on the game thread, never on the device's";

    // A one-shot started while the device renders: it begins on a block's first frame, at the
    // latest on the block after the one being rendered when it was started.
    const int stalled = device.rendered();
    device.Allow(stalled + 6);
    ASSERT_TRUE(device.WaitFor(stalled + 1));
    const auto shot = AudioClip::Create("shot", std::vector<float>(300, 0.25f));
    const int during = device.rendered();
    bed.PlayOneShot(shot);
    const int after = device.rendered();  // the device may have run ahead meanwhile
    device.Allow(after + 2);
    ASSERT_TRUE(device.WaitFor(after + 2));

    int shotStart = -1;
    for (int f = 0; f < device.rendered() * FakeDevice::kBlock; ++f) {
        const float expected = loop->samples[static_cast<size_t>(f % kLoopFrames)];
        if (shotStart < 0 && device.Left(f) != expected) shotStart = f;
        if (shotStart >= 0 && f < shotStart + 300) {
            ASSERT_EQ(device.Left(f), expected + 0.25f) << "frame " << f;
        } else {
            ASSERT_EQ(device.Left(f), expected) << "the loop went on without a gap: frame " << f;
        }
    }
    ASSERT_GE(shotStart, 0) << "the one-shot never sounded";
    EXPECT_EQ(shotStart % FakeDevice::kBlock, 0) << "sounds start on a block's first frame";
    EXPECT_LE(shotStart / FakeDevice::kBlock, during + 1) << "at most one device buffer after the call";
    EXPECT_GE(shotStart / FakeDevice::kBlock, during);
}

}  // namespace
}  // namespace squish
