// An hour of the mixer with every ambient loop and the game's own sounds: nothing the mixer holds
// grows, and the heap in use at the end of the hour is what it was after its first minute.
#include <gtest/gtest.h>

#include <malloc.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "content/ambient_sounds.h"
#include "content/sounds.h"
#include "platform/audio.h"
#include "tests/support/harness.h"

#if defined(__SANITIZE_ADDRESS__)
// The address sanitizer's own count (its heap is not the C library's); GCC ships no header.
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace squish {
namespace {

// Bytes the program has allocated and not freed.
std::uint64_t HeapInUse() {
#if defined(__SANITIZE_ADDRESS__)
    return __sanitizer_get_current_allocated_bytes();
#else
    return mallinfo2().uordblks;
#endif
}

class LongSession : public test::EngineTest {
protected:
    AudioSource& MakeSource(const char* name, std::shared_ptr<AudioClip> clip, bool loop) {
        AudioSource& s = engine->CreateObject(name).AddComponent<AudioSource>();
        s.playOnAwake = false;
        s.clip = std::move(clip);
        s.loop = loop;
        return s;
    }
};

TEST_F(LongSession, AnHourOfAmbientLoopsAndGameSoundsHoldsNothingMoreThanItsFirstMinute) {
    // The playheads cover an hour of every clip; the output is taken at a tenth of the clips'
    // rate so that the hour renders in seconds (each output frame steps ten clip frames).
    constexpr int kRate = 4800;
    constexpr int kBlock = 512;
    constexpr int kBlocksPerMinute = 60 * kRate / kBlock;
    constexpr int kHour = 60 * kBlocksPerMinute;
    // The player's pattern below repeats every 120 blocks: the first minute's look and the
    // hour's end are taken at the same point of it.
    constexpr int kPattern = 120;
    constexpr int kFirstMinute = (kBlocksPerMinute / kPattern + 1) * kPattern - 1;
    static_assert(kHour % kPattern == 0);

    std::vector<std::shared_ptr<AudioClip>> clips;
    std::vector<AudioSource*> ambient;
    for (int n = 0; n < kAmbientSoundCount; ++n) {
        clips.push_back(MakeAmbientLoop(static_cast<AmbientSound>(n)));
        ambient.push_back(&MakeSource(("Source_" + std::to_string(n)).c_str(), clips.back(), true));
        ambient.back()->volume = 0.0f;
        ambient.back()->Play();
    }
    clips.push_back(MakeSquishLoop());
    AudioSource& squish = MakeSource("squish", clips.back(), true);
    clips.push_back(MakeReleaseSound());
    AudioSource& release = MakeSource("release", clips.back(), false);
    std::vector<std::shared_ptr<AudioClip>> pops;
    for (int v = 0; v < kPopVariants; ++v) pops.push_back(MakePop(v));
    AudioSource& bubbles = MakeSource("bubbles", nullptr, false);

    Mixer& mixer = engine->GetSystem<Mixer>();
    std::vector<float> buffer(static_cast<size_t>(kBlock) * 2);
    std::vector<long> uses, usesAtTheEnd;  // sized before the hour: the heap is read in it
    uses.reserve(clips.size() + pops.size());
    usesAtTheEnd.reserve(clips.size() + pops.size());
    std::uint64_t heap = 0;
    int registered = 0;
    float peak = 0.0f;
    for (int block = 0; block < kHour; ++block) {
        // A player at work: sliders moving, the slime pressed and let go, bubbles popping.
        const int n = block % kAmbientSoundCount;
        ambient[static_cast<size_t>(n)]->volume = static_cast<float>((block / 7) % 11) / 10.0f;
        if (block % 40 == 0) squish.Play();
        if (block % 40 == 25) {
            squish.Stop();
            release.Play();
        }
        if (block % 3 == 0) bubbles.PlayOneShot(pops[static_cast<size_t>(block % kPopVariants)], 0.8f);
        mixer.Sync();
        mixer.Render(buffer.data(), kBlock, 2, kRate);
        for (float v : buffer) peak = std::max(peak, std::fabs(v));

        if (block == kFirstMinute) {
            for (const auto& clip : clips) uses.push_back(clip.use_count());
            for (const auto& pop : pops) uses.push_back(pop.use_count());
            heap = HeapInUse();
            registered = mixer.registeredCount();
        }
    }
    const std::uint64_t heapAtTheEnd = HeapInUse();
    EXPECT_GT(peak, 0.05f) << "the hour was not silent";
    for (const auto& clip : clips) usesAtTheEnd.push_back(clip.use_count());
    for (const auto& pop : pops) usesAtTheEnd.push_back(pop.use_count());
    EXPECT_EQ(usesAtTheEnd, uses) << "the mixer holds more references to the clips than after a minute";
    EXPECT_EQ(mixer.registeredCount(), registered);
    EXPECT_EQ(registered, kAmbientSoundCount + 3);
    EXPECT_EQ(mixer.retiringCount(), 0u) << "clips wait to be freed with no buffer being rendered";
    EXPECT_EQ(heapAtTheEnd, heap) << "the heap grew over the hour";
}

}  // namespace
}  // namespace squish
