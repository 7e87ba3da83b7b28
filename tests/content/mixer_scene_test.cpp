// The "SoundMixer" scene: the list the mixer builds from the scene's template, laid out on the
// screen, and the player's touches on it (an access button asks for a video, a slider sets the
// volume of its sound, the fade-out control clears them).
#include <gtest/gtest.h>

#include <algorithm>

#include <string>

#include "ads/ad_manager.h"
#include "content/ambient_sounds.h"
#include "content/build.h"
#include "sound/ambient_manager.h"
#include "sound/sound_container.h"
#include "tests/support/harness.h"

namespace squish {
namespace {

class MixerScene : public test::EngineTest {
protected:
    void SetUp() override {
        engine->SetBuildScenes(BuildScenes());
        engine->LoadSceneNow("SoundMixer");
        Step(3);  // the mixer builds the list, the layout sizes it, the cards take their height
        mixer = engine->FindObjectOfType<AmbientManager>();
        ASSERT_NE(mixer, nullptr);
    }
    [[nodiscard]] SoundContainer& Item(int n) const {
        return *mixer->soundsParentContent->transform().GetChild(n + 1).gameObject().GetComponent<SoundContainer>();
    }
    // Touches the middle of `rect` on the screen and lifts the finger, then steps on.
    void Tap(const RectTransform& rect) {
        const Rect r = rect.ScreenRect();
        TouchDown(0, r.x + r.width * 0.5f, r.y + r.height * 0.5f);
        Step();
        TouchUp(0, r.x + r.width * 0.5f, r.y + r.height * 0.5f);
        Step();
    }

    AmbientManager* mixer = nullptr;
};

TEST_F(MixerScene, IsInTheBuildAndListsEveryAmbientSoundLockedUnderItsHeading) {
    const std::vector<SceneEntry> scenes = BuildScenes();
    EXPECT_EQ(std::count_if(scenes.begin(), scenes.end(), [](const SceneEntry& s) { return s.name == "SoundMixer"; }),
              1);
    ASSERT_EQ(mixer->clips.size(), static_cast<size_t>(kAmbientSoundCount));
    const Transform& list = mixer->soundsParentContent->transform();
    ASSERT_EQ(list.childCount(), kAmbientSoundCount + 1);
    EXPECT_EQ(list.GetChild(0).gameObject().GetComponent<SoundContainer>(), nullptr) << "the heading";
    const Rect screen{0.0f, 0.0f, 1280.0f, 720.0f};
    for (int n = 0; n < kAmbientSoundCount; ++n) {
        SoundContainer& item = Item(n);
        EXPECT_EQ(item.soundNameText->text, AmbientSoundName(static_cast<AmbientSound>(n)));
        EXPECT_TRUE(item.vipAccessButton->gameObject().activeInHierarchy()) << "a first start locks every sound";
        EXPECT_TRUE(mixer->sources[static_cast<size_t>(n)]->isPlaying());
        const Rect card = item.gameObject().GetComponent<RectTransform>()->ScreenRect();
        EXPECT_GT(card.height, 200.0f) << "the card took its sprite's aspect";
        EXPECT_GE(card.x, screen.x);
        EXPECT_LE(card.x + card.width, screen.width) << n;
    }
}

TEST_F(MixerScene, TheAccessButtonAsksForAVideoForItsItemAndASliderSetsItsSound) {
    Tap(*Item(2).vipAccessButton->gameObject().GetComponent<RectTransform>());
    AdManager* manager = engine->FindObjectOfType<AdManager>();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->indexToUnlock, 3);
    EXPECT_EQ(manager->rewardTypeToUnlock, AdManager::RewardType::Sound);

    mixer->UnlockSound(1);
    Step();
    Slider& slider = *Item(0).volumeSlider;
    const Rect track = slider.gameObject().GetComponent<RectTransform>()->ScreenRect();
    TouchDown(0, track.x + track.width * 0.75f, track.y + track.height * 0.5f);
    Step();
    TouchUp(0, track.x + track.width * 0.75f, track.y + track.height * 0.5f);
    Step();
    EXPECT_GT(slider.value(), 0.5f);
    EXPECT_EQ(mixer->sources[0]->volume, slider.value());

    GameObject* fadeOut = engine->Find("Fade Out");
    ASSERT_NE(fadeOut, nullptr);
    Tap(*fadeOut->GetComponent<RectTransform>());
    Step(60);
    EXPECT_EQ(slider.value(), 0.0f);
    EXPECT_EQ(mixer->sources[0]->volume, 0.0f);
}

}  // namespace
}  // namespace squish
