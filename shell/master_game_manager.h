// The scene catalogue "UIScene": ten game buttons that open "GameScene1" ... "GameScene10" after
// a pulsing "Loading..." label and three seconds of game time, and up to eight lock overlays that
// a rewarded video lifts. A locked game is one whose button lies under a shown overlay: the
// overlay takes the touch, the game buttons never check a lock. Locks are not stored: the overlays
// are as the scene builds them each time the catalogue loads.
//
// Names: the classes, fields, operations and texts of shell/ are the game's own and are kept as
// the game names them, misspellings included (spriteChanrgeTime, DialgouOpen, PrivayPolicy,
// ExistPanel, EnableAllButons).
#pragma once

#include <array>
#include <span>
#include <string>

#include "platform/engine.h"
#include "platform/ui.h"

namespace squish {

class AdManager;

class MasterGameManager : public Component {
public:
    static constexpr int kGameCount = 10;
    static constexpr int kOverlayCount = 8;
    static constexpr float kLoadDelay = 3.0f;  // s of game time between the choice and the load

    bool loadScene = false;  // a load started here is pending: the label pulses
    Ref<Text> loadingText;   // "Loading..." while a load is pending, "" after
    // WatchRewardedVideoButton1 ... WatchRewardedVideoButton8: [0] is overlay 1. An overlay that is
    // shown lies over a game button and carries the button that starts the rewarded video.
    std::array<Ref<GameObject>, kOverlayCount> WatchRewardedVideoButton;
    Ref<AdManager> adManager;  // found at start: the ad manager of the loaded scenes, or none

    void Start() override;
    void Update() override;

    // "GameScene" + k: LoadSceneWithName, then one interstitial step (when there is a manager).
    void ButtonClick1() { ButtonClick(1); }
    void ButtonClick2() { ButtonClick(2); }
    void ButtonClick3() { ButtonClick(3); }
    void ButtonClick4() { ButtonClick(4); }
    void ButtonClick5() { ButtonClick(5); }
    void ButtonClick6() { ButtonClick(6); }
    void ButtonClick7() { ButtonClick(7); }
    void ButtonClick8() { ButtonClick(8); }
    void ButtonClick9() { ButtonClick(9); }
    void ButtonClick10() { ButtonClick(10); }
    // A rewarded video (reward type UIScene) that hides overlay k once earned; nothing without a
    // manager.
    void UnlockButton1() { UnlockButton(1); }
    void UnlockButton2() { UnlockButton(2); }
    void UnlockButton3() { UnlockButton(3); }
    void UnlockButton4() { UnlockButton(4); }
    void UnlockButton5() { UnlockButton(5); }
    void UnlockButton6() { UnlockButton(6); }
    void UnlockButton7() { UnlockButton(7); }
    void UnlockButton8() { UnlockButton(8); }
    void RewardedVideoButtonClick();  // a diagnostic line only

    // Logs "<name> clicked", shows the pulsing label and starts LoadRoutine. A second call while
    // one waits starts a second routine; the first is not cancelled.
    void LoadSceneWithName(const std::string& sceneName);

    [[nodiscard]] std::span<const Operation> Operations() const override;

private:
    void ButtonClick(int game);
    void UnlockButton(int overlay);
    // Waits kLoadDelay, loads `sceneName` in the background, and clears the label once it is in
    // place. A name the build does not hold is refused by the engine: the label is cleared at once
    // rather than pulsing on a load that never comes.
    Routine LoadRoutine(std::string sceneName);
};

}  // namespace squish
