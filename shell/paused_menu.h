// The pause menu: the pop-up under the persistent host "RewardedVideoCaller" (child 2, see
// ads/watch_video.h) that lies over a game scene. Its buttons close it, leave for the menu scene,
// go back one scene of the build, restart the scene, switch all sound on or off, and note that the
// player went to rate the game. Leaving, going back and restarting close the pop-up after 0.2 s of
// game time and load their scene after 1 s; the delayed steps are delayed calls, which run even
// while the pop-up is hidden and survive the scene load with their persistent host.
//
// Names: the component, fields and operations of shell/ are the game's own and are kept exactly
// as the game names them, spelling and case included (Paused_Menu, EnableAllButons, _delay).
#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "platform/engine.h"

namespace squish {

class Paused_Menu : public Component {
public:
    static constexpr std::string_view kHomeScene = "Scene1";
    static constexpr std::string_view kMoreScene = "UIScene";  // the catalogue of the other games
    static constexpr float kCloseDelay = 0.2f;                 // s of game time
    static constexpr float kLoadDelay = 1.0f;                  // s of game time
    static constexpr float kMoreDelay = 0.5f;                  // s of game time

    std::vector<Ref<GameObject>> Buttons;  // switched by DisableAllButtons / EnableAllButons
    Ref<GameObject> soundOn;               // shown while sound is off
    Ref<GameObject> soundOff;              // shown while sound is on
    Ref<GameObject> pauseBtn;              // the game's pause button, with its tap detector

    // Opening: switches off the pause button's tap detector and shows the pop-up child of
    // "RewardedVideoCaller" (WatchVideo::Paused_Fun moves the camera and stores "pause").
    void Paused_Fun();
    void PanelOff();
    void Home_Fun();
    void gotohome();
    void Back_Fun();
    // Loads the scene one before this one in the build. The first scene of the build has none
    // before it: then nothing is loaded (the pop-up has closed) and one line says so.
    void myBackBtn();
    void Restart_Fun();
    void myrestartBtn();
    void enable_sounds();
    void Disable_sounds();
    void GoingToStore();
    void DisableAllButtons();
    void EnableAllButons();
    void More_Page();
    // The "more" page: the pop-up closes and the catalogue scene of the other games opens.
    void gotomorepage();
    // The closing steps: camera back, the game's canvas shown, pop-up hidden, pause button's tap
    // detector on, "pause" = 0, time scale 1.
    void _delay();

    [[nodiscard]] std::span<const Operation> Operations() const override;

private:
    void SwitchButtons(bool on);
    void SetPauseDetector(bool on);
};

}  // namespace squish
