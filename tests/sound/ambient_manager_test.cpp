// The ambient sound mixer and its list items: sources, the list built from the stored flags, the
// volume path, the clearing routine counted in passes and frames, and the unlock numbering.
#include "sound/ambient_manager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "ads/ad_manager.h"
#include "platform/ads.h"
#include "platform/analytics.h"
#include "platform/storage.h"
#include "sound/sound_container.h"
#include "tests/support/harness.h"

namespace squish {
namespace {

constexpr int kSounds = 5;
constexpr float kTemplateSliderValue = 0.5f;  // the template's slider starts here, not at 0

std::shared_ptr<Sprite> PictureOf(int width, int height) {
    // The rect covers the whole texture, so a sprite's width tells the pictures apart: 8 for the
    // template's own, 16 for the mixer's and 200 for the item's background.
    return Sprite::Create(std::make_shared<Texture2D>(width, height),
                          Rect{0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height)});
}

// An item: its own picture (200 x 100) and width 600, a slider, a name and an access button.
GameObject& MakeItem(Engine& e, Transform* parent) {
    GameObject& root = e.CreateObject("Sound Item", parent);
    RectTransform& rect = RectTransform::Of(root);
    rect.sizeDelta = {600.0f, 80.0f};
    root.AddComponent<Image>().sprite = PictureOf(200, 100);
    SoundContainer& item = root.AddComponent<SoundContainer>();
    GameObject& picture = e.CreateObject("Picture", &root.transform());
    RectTransform::Of(picture);
    Image& image = picture.AddComponent<Image>();
    image.sprite = PictureOf(8, 8);
    item.soundImage = &image;
    GameObject& slider = e.CreateObject("Slider", &root.transform());
    RectTransform::Of(slider);
    Slider& s = slider.AddComponent<Slider>();
    // The value is set without a change event. A slider can therefore stand at 0.5 while its
    // source still has volume 0.
    s.SetValueWithoutNotify(kTemplateSliderValue);
    item.volumeSlider = &s;
    GameObject& name = e.CreateObject("Name", &root.transform());
    RectTransform::Of(name);
    item.soundNameText = &name.AddComponent<Text>();
    GameObject& access = e.CreateObject("Access", &root.transform());
    RectTransform::Of(access);
    access.AddComponent<Image>();
    item.vipAccessButton = &access.AddComponent<Button>();
    return root;
}

// "Mixer": a canvas with the list (its fixed heading first), a mixer of kSounds clips of a
// constant level (0.25, 1 s), and an ad manager in test mode on the simulated networks.
class AmbientManagerTest : public test::EngineTest {
protected:
    void SetUp() override {
        auto scene = [this](Engine& e) {
            if (withAdManager) {
                AdManager& manager = e.CreateObject("Ad Manager").AddComponent<AdManager>();
                manager.testMode = true;
                manager.appId = "ca-app-pub-1111111111111111~2222222222";
                manager.configuredAndroidGameID = "4218763";
            }
            GameObject& canvas = e.CreateObject("Canvas");
            canvas.AddComponent<Canvas>();
            GameObject& list = e.CreateObject("Content", &canvas.transform());
            RectTransform& listRect = RectTransform::Of(list);
            // The heading takes child position 0, so sound n sits at position n + 1. Unlocking
            // works with positions, while flags, events and clips use sound numbers.
            RectTransform::Of(e.CreateObject("Heading", &list.transform()));
            AmbientManager& m = e.CreateObject("Ambient Sounds").AddComponent<AmbientManager>();
            for (int n = 0; n < kSounds; ++n) {
                m.clips.push_back(AudioClip::Create("sound " + std::to_string(n), std::vector<float>(48000, 0.25f)));
                m.clipsNames.push_back("Sound " + std::to_string(n));
                // Sound 1 has no picture on purpose, to cover the item that keeps its template's
                // picture.
                m.soundSprites.push_back(n == 1 ? nullptr : PictureOf(16, 16));
            }
            m.soundsParentContent = &listRect;
            // The prefab is a function here: each call builds a new item under the given parent,
            // so items share no components.
            m.soundContainerPrefab = [](Engine& en, Transform* parent) -> GameObject& { return MakeItem(en, parent); };
        };
        // This only registers the scene function. Nothing is built until Open() loads the scene,
        // so a test can still change preferences or withAdManager first.
        engine->SetBuildScenes({{"Mixer", scene}});
        engine->GetSystem<AdNetworks>().settings.loadDelay = 0.1f;
    }
    // Loads the scene, runs one frame so that the mixer can build its list, and points mixer at
    // the new scene's manager. The accessors below read that pointer, so Open() has to come before
    // them. After a second call, look items up again instead of keeping references from the
    // earlier scene.
    AmbientManager& Open() {
        engine->LoadSceneNow("Mixer");
        Step();
        mixer = engine->FindObjectOfType<AmbientManager>();
        EXPECT_NE(mixer, nullptr);
        return *mixer;
    }
    [[nodiscard]] Transform& List() const { return mixer->soundsParentContent->transform(); }
    [[nodiscard]] SoundContainer& Item(int n) const {
        return *List().GetChild(n + 1).gameObject().GetComponent<SoundContainer>();
    }
    // An item counts as locked while its access button is active.
    [[nodiscard]] bool Locked(int n) const { return Item(n).vipAccessButton->gameObject().activeSelf(); }
    [[nodiscard]] std::set<int> LockedSounds() const {
        std::set<int> locked;
        for (int n = 0; n < kSounds; ++n)
            if (Locked(n)) locked.insert(n);
        return locked;
    }
    [[nodiscard]] int Logged(const std::string& event) const {
        int count = 0;
        // Each line counts at most once. The quotes around the name make the match exact, so
        // "Music_Unlocked_1" would not match an event ending in 10.
        for (const std::string& line : engine->GetSystem<Analytics>().fileLogger()->lines())
            count += line.find("\"" + event + "\"") != std::string::npos;
        return count;
    }
    // The mixer's own vectors are indexed by sound number, without the shift by one that the
    // list's children need.
    [[nodiscard]] Slider& SliderOf(int n) const { return *mixer->volumeSliders[static_cast<size_t>(n)]; }
    [[nodiscard]] AudioSource& SourceOf(int n) const { return *mixer->sources[static_cast<size_t>(n)]; }
    template <class F>
    bool StepUntil(F done, float seconds = 10.0f) {
        // The limit is counted in frames at 60 a second, so the default 10 seconds allow 600
        // steps. The condition is tested before each step and once more after the last, and no
        // step follows once it holds.
        for (int frame = 0; frame < static_cast<int>(seconds * 60.0f); ++frame) {
            if (done()) return true;
            Step();
        }
        return done();
    }

    // Read when the scene is built, so a change takes effect at the next Open().
    bool withAdManager = true;
    AmbientManager* mixer = nullptr;
};

// ---- start-up ---------------------------------------------------------------------------------

TEST_F(AmbientManagerTest, StartUpRunsOneSilentLoopingSourcePerClipOnItsNamedChild) {
    AmbientManager& m = Open();
    ASSERT_EQ(m.sources.size(), static_cast<size_t>(kSounds));
    for (int n = 0; n < kSounds; ++n) {
        AudioSource& source = SourceOf(n);
        EXPECT_EQ(source.gameObject().name, "Source_" + std::to_string(n));
        EXPECT_EQ(source.transform().parent(), &m.transform());
        EXPECT_EQ(source.clip, m.clips[static_cast<size_t>(n)]);
        EXPECT_TRUE(source.loop);
        EXPECT_TRUE(source.playOnAwake);
        EXPECT_TRUE(source.isPlaying()) << n;
        EXPECT_EQ(source.volume, 0.0f) << "silent until the slider first moves, though it starts at 0.5";
    }
    float out[2 * 256];
    // The clips hold a constant 0.25, so a buffer of zeros shows that the volume silences them and
    // not the clip data. The buffer has two floats for each of the 256 frames.
    engine->GetSystem<Mixer>().Render(out, 256);
    for (float sample : out) ASSERT_EQ(sample, 0.0f);
}

TEST_F(AmbientManagerTest, TheListIsTheFixedElementThenOneConfiguredItemPerSoundInOrder) {
    AmbientManager& m = Open();
    ASSERT_EQ(List().childCount(), kSounds + 1);
    EXPECT_EQ(List().GetChild(0).gameObject().GetComponent<SoundContainer>(), nullptr);
    for (int n = 0; n < kSounds; ++n) {
        SoundContainer& item = Item(n);
        EXPECT_EQ(m.volumeSliders[static_cast<size_t>(n)].get(), item.volumeSlider.get());
        EXPECT_EQ(item.soundNameText->text, "Sound " + std::to_string(n));
        if (n == 1) {
            EXPECT_EQ(item.soundImage->sprite->rect.width, 8.0f) << "no picture keeps the template's";
        } else {
            EXPECT_EQ(item.soundImage->sprite, m.soundSprites[static_cast<size_t>(n)]);
        }
    }
}

struct FlagCase {
    const char* name;
    std::map<int, int> stored;  // sound number -> stored value of its flag
    std::set<int> locked;
};

class StoredFlags : public AmbientManagerTest, public ::testing::WithParamInterface<FlagCase> {};

TEST_P(StoredFlags, BuildTheItemsLockedOrUnlockedAndTheUnlockedLogTheirEventAgain) {
    // The flags have to be stored before Open(), because the list is built from them during the
    // mixer's start-up.
    for (auto [n, value] : GetParam().stored) engine->prefs().SetInt("SOUNDUNLOCKED" + std::to_string(n), value);
    Open();
    Step();
    EXPECT_EQ(LockedSounds(), GetParam().locked);
    for (int n = 0; n < kSounds; ++n) {
        const bool unlocked = !GetParam().locked.contains(n);
        EXPECT_EQ(Logged("Music_Unlocked_" + std::to_string(n)), unlocked ? 1 : 0) << n;
        // The comparison is with exactly 1: a stored 2 or -1 must leave the sound locked, and a
        // missing flag reads as 0.
        EXPECT_EQ(engine->prefs().GetInt("SOUNDUNLOCKED" + std::to_string(n)) == 1, unlocked) << n;
    }
}

// Flags carry sound numbers counted from 0, so flag 2 belongs to the item at child position 3,
// after the heading.
INSTANTIATE_TEST_SUITE_P(AmbientManager, StoredFlags,
                         ::testing::Values(FlagCase{"NoFlagsLockEverySound", {}, {0, 1, 2, 3, 4}},
                                           FlagCase{"FlagTwoUnlocksChildThree", {{2, 1}}, {0, 1, 3, 4}},
                                           FlagCase{"OnlyTheValueOneUnlocks", {{0, 2}, {1, -1}, {3, 1}}, {0, 1, 2, 4}},
                                           FlagCase{"EveryFlagStored", {{0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 1}}, {}}),
                         [](const ::testing::TestParamInfo<FlagCase>& i) { return std::string(i.param.name); });

// ---- unlock numbering -------------------------------------------------------------------------

struct UnlockCase {
    // Position among the list's children, where 0 is the heading and 1 is sound 0.
    int childPosition;
    int unlockedSound;  // -1: nothing
};

class UnlockNumbering : public AmbientManagerTest, public ::testing::WithParamInterface<UnlockCase> {};

TEST_P(UnlockNumbering, UnlockSoundTakesTheChildPositionAndStoresTheSoundOneBelowIt) {
    AmbientManager& m = Open();
    m.UnlockSound(GetParam().childPosition);
    Step();
    std::set<int> locked{0, 1, 2, 3, 4};
    if (GetParam().unlockedSound >= 0) locked.erase(GetParam().unlockedSound);
    EXPECT_EQ(LockedSounds(), locked);
    for (int n = 0; n < kSounds; ++n) {
        const bool expected = n == GetParam().unlockedSound;
        EXPECT_EQ(engine->prefs().GetInt("SOUNDUNLOCKED" + std::to_string(n)), expected ? 1 : 0) << n;
        EXPECT_EQ(Logged("Music_Unlocked_" + std::to_string(n)), expected ? 1 : 0) << n;
    }
    // Position 0 less one would give the key number -1. The heading has to be skipped before
    // anything is stored under that key.
    EXPECT_EQ(engine->prefs().GetInt("SOUNDUNLOCKED-1"), 0) << "the fixed element is no sound";
}

// With five sounds the valid positions are 1 to 5: position 4 unlocks sound 3 and position 5
// unlocks sound 4. Positions 0, 6 and -1 lie just outside or below the range and must change
// nothing.
INSTANTIATE_TEST_SUITE_P(AmbientManager, UnlockNumbering,
                         ::testing::Values(UnlockCase{1, 0}, UnlockCase{4, 3}, UnlockCase{kSounds, kSounds - 1},
                                           UnlockCase{0, -1}, UnlockCase{kSounds + 1, -1}, UnlockCase{-1, -1}));

TEST_F(AmbientManagerTest, UnlockSoundsUnlocksEveryItemAndSkipsTheFixedElement) {
    Open().UnlockSounds();
    Step();
    EXPECT_TRUE(LockedSounds().empty());
    for (int n = 0; n < kSounds; ++n) EXPECT_EQ(engine->prefs().GetInt("SOUNDUNLOCKED" + std::to_string(n)), 1);
    EXPECT_EQ(engine->prefs().GetInt("SOUNDUNLOCKED-1"), 0);
}

// ---- volume -----------------------------------------------------------------------------------

TEST_F(AmbientManagerTest, AMovedSliderSetsItsSourceAndRestartsOneThatStopped) {
    Open();
    // SetValue raises the change event, which carries the value to the source of the same number.
    // Source 1 is checked to show that its neighbours keep their volume.
    SliderOf(2).SetValue(0.3f);
    EXPECT_EQ(SourceOf(2).volume, 0.3f);
    EXPECT_EQ(SourceOf(1).volume, 0.0f);

    SourceOf(3).Stop();
    ASSERT_FALSE(SourceOf(3).isPlaying());
    SliderOf(3).SetValue(0.8f);
    EXPECT_TRUE(SourceOf(3).isPlaying()) << "the next change of its slider starts it again";
    EXPECT_EQ(SourceOf(3).volume, 0.8f);

    Step();
    float out[2 * 64];
    engine->GetSystem<Mixer>().Render(out, 64);
    // With two floats per frame, index 126 is the first float of the last of the 64 frames.
    EXPECT_GT(out[2 * 63], 0.0f) << "the raised sources are heard";
}

// ---- clearing ---------------------------------------------------------------------------------

// Values a slider takes under the clearing, pass by pass, the way the routine computes them.
std::vector<float> FadePasses(float start) {
    std::vector<float> values;
    for (float v = start;;) {
        // A value above 0.01 keeps nine tenths of itself in each pass, and anything else becomes
        // exactly 0, which ends the loop. From 0.0101 the passes give about 0.00909 and then 0.
        // The tests compare these floats exactly, so the form of the expression matters: rewriting
        // it as v * 0.9f could round differently.
        v = v > 0.01f ? v + (0.0f - v) * 0.1f : 0.0f;
        values.push_back(v);
        if (v == 0.0f) return values;
    }
}

struct FadeCase {
    const char* name;
    float start;
    // From 1.0, 43 passes leave about 0.0108, still above 0.01, and the 44th leaves about 0.0097.
    // From 0.5 the same point is reached after 38. The pass that sets 0 comes on top, hence the +
    // 1 in the test.
    int interpolatedPasses;  // passes that lower the value before the one that sets it to 0
};

class Clearing : public AmbientManagerTest, public ::testing::WithParamInterface<FadeCase> {};

TEST_P(Clearing, FadesPassByPassSnapsToZeroAndEndsTheFrameAfter) {
    AmbientManager& m = Open();
    SliderOf(0).SetValue(GetParam().start);
    const std::vector<float> expected = FadePasses(GetParam().start);
    ASSERT_EQ(static_cast<int>(expected.size()), GetParam().interpolatedPasses + 1);

    m.ClearSounds();  // the first pass runs at once, then one pass a frame
    for (size_t pass = 0; pass < expected.size(); ++pass) {
        ASSERT_EQ(SliderOf(0).value(), expected[pass]) << "pass " << pass + 1;
        EXPECT_EQ(SourceOf(0).volume, expected[pass]) << "pass " << pass + 1;
        // Slider 4 was not touched, so it fades from the template's 0.5 on its own schedule of 39
        // passes and reads 0 from then on, whatever the start value of slider 0.
        EXPECT_EQ(SliderOf(4).value(),
                  pass < FadePasses(kTemplateSliderValue).size() ? FadePasses(kTemplateSliderValue)[pass] : 0.0f);
        // No step follows the last pass, so the loop leaves the routine exactly at pass
        // expected.size().
        if (pass + 1 < expected.size()) Step();
    }
    if (GetParam().interpolatedPasses > 0) {
        EXPECT_GT(expected[expected.size() - 2], 0.0f);
        EXPECT_LE(expected[expected.size() - 2], 0.01f) << "the last interpolation leaves a value at or below 0.01";
    }
    // The longest fade here is the template's 0.5 on the other sliders; once every slider is at 0
    // a pass interpolates nothing and the routine ends on the frame after it: a value set then
    // stays.
    const int longest = static_cast<int>(std::max(expected.size(), FadePasses(kTemplateSliderValue).size()));
    // Runs the passes that the other sliders still need. From 0.0101 the loop covered 2 passes and
    // the template's 0.5 needs 39, so 37 more frames follow; from 1.0 there are none.
    Step(longest - static_cast<int>(expected.size()));
    for (int n = 0; n < kSounds; ++n) ASSERT_EQ(SliderOf(n).value(), 0.0f);
    Step();
    SliderOf(0).SetValue(0.5f);
    Step(3);
    EXPECT_EQ(SliderOf(0).value(), 0.5f) << "the routine has ended";
}

INSTANTIATE_TEST_SUITE_P(AmbientManager, Clearing,
                         ::testing::Values(FadeCase{"FromFull", 1.0f, 44}, FadeCase{"FromHalf", 0.5f, 38},
                                           FadeCase{"FromJustAboveTheSnap", 0.0101f, 1},
                                           FadeCase{"FromBelowTheSnap", 0.005f, 0}),
                         [](const ::testing::TestParamInfo<FadeCase>& i) { return std::string(i.param.name); });

TEST_F(AmbientManagerTest, ClearingFromFullCountsFortyFourInterpolationsAndEndsOnFrameFortyFive) {
    AmbientManager& m = Open();
    // All sliders start level, so every one of them reaches its last interpolation in pass 44.
    for (int n = 0; n < kSounds; ++n) SliderOf(n).SetValue(1.0f);
    m.ClearSounds();
    // ClearSounds() already ran pass 1, so 43 frames bring the count to 44.
    Step(43);  // passes 2 .. 44
    EXPECT_NEAR(SliderOf(0).value(), 0.0097f, 0.00005f);
    EXPECT_GT(SliderOf(0).value(), 0.0f);
    SliderOf(1).SetValue(0.5f);  // still running: pass 45 lowers this one instead of ending
    Step();
    EXPECT_EQ(SliderOf(0).value(), 0.0f) << "pass 45 snaps to 0";
    EXPECT_FLOAT_EQ(SliderOf(1).value(), 0.45f);
}

TEST_F(AmbientManagerTest, ASecondClearingRunsBesideTheFirstOnTheSameSliders) {
    AmbientManager& m = Open();
    SliderOf(0).SetValue(1.0f);
    m.ClearSounds();
    m.ClearSounds();
    // A second call does not replace the first routine. Each lowers the slider by a tenth: 1.0 to
    // 0.9 to 0.81 at once, then 0.729 and 0.6561 in the next frame.
    EXPECT_FLOAT_EQ(SliderOf(0).value(), 0.81f) << "two passes at once";
    Step();
    EXPECT_FLOAT_EQ(SliderOf(0).value(), 0.6561f);
}

TEST_F(AmbientManagerTest, ClearingFromASmallValueSnapsInTheFirstPassAndEndsOnTheNextFrame) {
    AmbientManager& m = Open();
    // Every slider is set, not just one: the template's 0.5 on the others would keep the routine
    // running for 39 passes.
    for (int n = 0; n < kSounds; ++n) SliderOf(n).SetValue(0.005f);
    SourceOf(2).Stop();
    m.ClearSounds();
    for (int n = 0; n < kSounds; ++n) EXPECT_EQ(SliderOf(n).value(), 0.0f);
    EXPECT_TRUE(SourceOf(2).isPlaying()) << "each pass runs ChangeVolume, which restarts a stopped source";
    Step();  // the routine resumes, finds nothing interpolated and ends
    SliderOf(0).SetValue(0.5f);
    Step(2);
    EXPECT_EQ(SliderOf(0).value(), 0.5f);
}

// ---- items ------------------------------------------------------------------------------------

TEST_F(AmbientManagerTest, AnItemTakesTheHeightOfItsSpritesAspectOneFrameAfterItStarts) {
    Open();
    // Open() has already run the frame in which the mixer made the items. An item therefore starts
    // in the second frame and takes its height in the third.
    RectTransform& rect = *Item(0).gameObject().GetComponent<RectTransform>();
    Step();  // the items made in the mixer's start-up start on this frame
    EXPECT_EQ(rect.rect().height, 80.0f) << "the template's height until the layout had a frame";
    Step();
    EXPECT_EQ(rect.rect().width, 600.0f);
    EXPECT_EQ(rect.rect().height, 300.0f) << "600 x 100 / 200";
}

TEST_F(AmbientManagerTest, WithoutAnAdManagerTheAccessButtonDoesNothing) {
    withAdManager = false;
    Open();
    Item(3).vipAccessButton->Press();
    Step();
    EXPECT_EQ(Logged("Music_ShowVideo_3"), 0);
    EXPECT_TRUE(Locked(3));
}

// A paid video through the simulated networks: the access button of child 4 asks for it, the
// grant unlocks sound 3 for good, and both a reload and a restart on the same data build it
// unlocked.
TEST_F(AmbientManagerTest, APaidVideoUnlocksTheSoundForGood) {
    Open();
    AdManager& manager = *engine->FindObjectOfType<AdManager>();
    RewardBasedVideoAd& video = engine->GetSystem<AdNetworks>().firstNetwork().RewardBasedVideo();
    // The simulated video loads over several frames, so the button is pressed only once it is
    // ready.
    ASSERT_TRUE(StepUntil([&] { return video.IsLoaded(); }));

    Item(3).vipAccessButton->Press();
    // The request carries the child position, 4, while the events and the stored flag checked
    // below use the sound number, 3.
    EXPECT_EQ(manager.indexToUnlock, 4);
    EXPECT_EQ(manager.rewardTypeToUnlock, AdManager::RewardType::Sound);
    // The reward arrives some frames after the press, so the test waits for the access button to
    // disappear.
    ASSERT_TRUE(StepUntil([&] { return !Locked(3); }));
    Step();
    EXPECT_EQ(Logged("Music_ShowVideo_3"), 1);
    EXPECT_EQ(Logged("Music_Unlocked_3"), 1);
    EXPECT_EQ(Logged("ShowRewardSuccess_GG"), 1);
    EXPECT_EQ(engine->prefs().GetInt("SOUNDUNLOCKED3"), 1);
    EXPECT_EQ(LockedSounds(), (std::set<int>{0, 1, 2, 4}));

    Open();
    EXPECT_EQ(LockedSounds(), (std::set<int>{0, 1, 2, 4})) << "the scene built again";

    // The old engine has to be gone before the new one opens the same data. Assigning directly
    // would construct the new engine first, before the old one had written its store. The manager
    // and video references are dead from here on.
    engine.reset();  // the store is written at exit
    engine = std::make_unique<Engine>(data.path());
    // The new engine knows no scenes yet, so the fixture's set-up registers them again before
    // Open().
    SetUp();
    Open();
    EXPECT_EQ(LockedSounds(), (std::set<int>{0, 1, 2, 4})) << "after a restart";
}

}  // namespace
}  // namespace squish
