/*
 * Turns a tap on a game button into a delayed background load, and a tap on a lock overlay into a
 * rewarded video. LoadSceneWithName sets loadScene and the label text, Update pulses the label
 * while the flag is set, and LoadRoutine clears both at its end. Start has to find an ad manager
 * for the overlays to react.
 */
#include "shell/master_game_manager.h"

#include "ads/ad_manager.h"
#include "shell/loading_label.h"

namespace squish {

namespace {
constexpr Operation kMasterGameManagerOps[] = {
    SQUISH_OP(MasterGameManager, ButtonClick1),
    SQUISH_OP(MasterGameManager, ButtonClick2),
    SQUISH_OP(MasterGameManager, ButtonClick3),
    SQUISH_OP(MasterGameManager, ButtonClick4),
    SQUISH_OP(MasterGameManager, ButtonClick5),
    SQUISH_OP(MasterGameManager, ButtonClick6),
    SQUISH_OP(MasterGameManager, ButtonClick7),
    SQUISH_OP(MasterGameManager, ButtonClick8),
    SQUISH_OP(MasterGameManager, ButtonClick9),
    SQUISH_OP(MasterGameManager, ButtonClick10),
    SQUISH_OP(MasterGameManager, UnlockButton1),
    SQUISH_OP(MasterGameManager, UnlockButton2),
    SQUISH_OP(MasterGameManager, UnlockButton3),
    SQUISH_OP(MasterGameManager, UnlockButton4),
    SQUISH_OP(MasterGameManager, UnlockButton5),
    SQUISH_OP(MasterGameManager, UnlockButton6),
    SQUISH_OP(MasterGameManager, UnlockButton7),
    SQUISH_OP(MasterGameManager, UnlockButton8),
    SQUISH_OP(MasterGameManager, RewardedVideoButtonClick),
};
}  // namespace

std::span<const Operation> MasterGameManager::Operations() const { return kMasterGameManagerOps; }

void MasterGameManager::Start() { adManager = engine().FindObjectOfType<AdManager>(); }

void MasterGameManager::Update() {
    if (loadScene && loadingText) PulseLabel(*loadingText, engine().time.time);
}

void MasterGameManager::ButtonClick(int game) {
    LoadSceneWithName("GameScene" + std::to_string(game));
    // The load begins only kLoadDelay later, so the step is counted while this scene is still up.
    if (adManager) adManager->IncreaseCounter();
}

void MasterGameManager::UnlockButton(int overlay) {
    if (!adManager) return;
    // Overlays count from 1 and the array from 0: overlay 8 reads index 7. The subscript is
    // unchecked, so only 1 to kOverlayCount may be passed.
    adManager->ShowRewardedVideoForUIScene(AdManager::RewardType::UIScene,
                                           WatchRewardedVideoButton[static_cast<size_t>(overlay - 1)].get());
}

void MasterGameManager::RewardedVideoButtonClick() { Log::Info("this RewardedVideoButtonClick clicked"); }

void MasterGameManager::LoadSceneWithName(const std::string& sceneName) {
    Log::Info(sceneName + " clicked");
    loadScene = true;
    if (loadingText) loadingText->text = kLoadingText;
    StartCoroutine(LoadRoutine(sceneName));
}

// The name is taken by value so that the coroutine owns it across its waits; a reference to the
// temporary string built in ButtonClick would dangle after the first co_await.
Routine MasterGameManager::LoadRoutine(std::string sceneName) {
    co_await Seconds{kLoadDelay};
    // A null handle ends the loop below before its first wait; otherwise the loop polls once a
    // frame until the load is done.
    std::shared_ptr<AsyncOperation> load = engine().LoadSceneAsync(sceneName);
    while (load && !load->isDone()) co_await NextFrame{};
    loadScene = false;
    if (loadingText) loadingText->text.clear();
}

}  // namespace squish
