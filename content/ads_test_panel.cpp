/*
 * Passes each request it receives on to the ad manager with a fixed reward type, then reports back
 * by polling. Update compares the manager's counter, its reward type and the number of unlocked
 * sounds with the values last written, and rebuilds the text on a difference.
 */
#include "content/ads_test_panel.h"

#include <string>

namespace squish {

namespace {
// The scene's buttons name these operations by string, such as "WatchForSlime", so a renamed
// method needs its button's message changed too.
constexpr Operation kPanelOps[] = {
    SQUISH_OP(AdsTestPanel, WatchForSound),    SQUISH_OP(AdsTestPanel, WatchForDesigner),
    SQUISH_OP(AdsTestPanel, WatchForOverlay),  SQUISH_OP(AdsTestPanel, WatchForSlime),
    SQUISH_OP(AdsTestPanel, ShowOverlayAgain),
};

const char* RewardName(AdManager::RewardType type) {
    switch (type) {
        case AdManager::RewardType::Sound: return "Sound";
        case AdManager::RewardType::Slime: return "Slime";
        case AdManager::RewardType::CreateSlimeFunction: return "CreateSlimeFunction";
        case AdManager::RewardType::UIScene: return "UIScene";
    }
    return "?";
}
}  // namespace

std::span<const Operation> AdsTestPanel::Operations() const { return kPanelOps; }

void AdsTestPanel::WatchForSound() {
    if (manager) manager->ShowRewardedVideo(kSoundPosition, AdManager::RewardType::Sound);
}
void AdsTestPanel::WatchForDesigner() {
    if (manager) manager->ShowRewardedVideo(0, AdManager::RewardType::CreateSlimeFunction);
}
void AdsTestPanel::WatchForOverlay() {
    if (manager) manager->ShowRewardedVideoForUIScene(AdManager::RewardType::UIScene, lockOverlay.get());
}
void AdsTestPanel::WatchForSlime() {
    if (manager) manager->ShowRewardedVideo(0, AdManager::RewardType::Slime);
}
void AdsTestPanel::ShowOverlayAgain() {
    if (lockOverlay) lockOverlay->SetActive(true);
}

void AdsTestPanel::Update() {
    if (!status || !manager) return;
    const Shown now{manager->counter, manager->rewardTypeToUnlock, unlockedSounds.size()};
    // A fresh panel with counter 0, reward Sound and no sounds equals the default Shown, so
    // without written_ the first text would not be written.
    if (written_ && now == shown_) return;
    shown_ = now;
    written_ = true;
    status->text =
        "Interstitial steps: " + std::to_string(now.counter) + " of " + std::to_string(manager->interstitialFrequency) +
        "\nLast reward asked for: " + RewardName(now.reward) + "\nSounds unlocked: " + std::to_string(now.sounds);
}

}  // namespace squish
