// The "ads" test scene's own component: the operations its tap-detector buttons send (each
// rewarded-video path with its reward type), the sound mixer's place for Sound rewards, and a
// status line that says what the ad manager holds.
#pragma once

#include <span>
#include <vector>

#include "ads/ad_manager.h"
#include "ads/sound_unlock_receiver.h"
#include "platform/engine.h"
#include "platform/ui.h"

namespace squish {

class AdsTestPanel : public SoundUnlockReceiver {
public:
    static constexpr int kSoundPosition = 1;  // child position the sound button asks for

    Ref<AdManager> manager;
    Ref<GameObject> lockOverlay;  // hidden by a paid UIScene reward
    Ref<Text> status;             // rewritten every frame
    std::vector<int> unlockedSounds;

    void UnlockSound(int childPosition) override { unlockedSounds.push_back(childPosition); }
    void Update() override;

    void WatchForSound();     // ShowRewardedVideo(kSoundPosition, Sound)
    void WatchForDesigner();  // ShowRewardedVideo(0, CreateSlimeFunction)
    void WatchForOverlay();   // ShowRewardedVideoForUIScene(UIScene, lockOverlay)
    void WatchForSlime();     // ShowRewardedVideo(0, Slime)
    void ShowOverlayAgain();  // puts the lock back, to try the overlay reward again

    [[nodiscard]] std::span<const Operation> Operations() const override;

private:
    struct Shown {
        int counter = 0;
        AdManager::RewardType reward = AdManager::RewardType::Sound;
        size_t sounds = 0;
        bool operator==(const Shown&) const = default;
    };
    Shown shown_;  // what the status line says; rewritten only when it changes
    bool written_ = false;
};

}  // namespace squish
