// The menu scene at build index 1: a world-space sound button that toggles the game's sound
// (stored as "sounds", heard through the global output volume), the play button, and the device's
// back key, which offers the rate-us panel until the player has gone to rate the game and the exit
// panel after that. While a panel is open the menu's buttons are inert.
#pragma once

#include <memory>
#include <span>
#include <vector>

#include "platform/engine.h"
#include "platform/render.h"
#include "shell/main_menu_script.h"

namespace squish {

class MainMenuButton : public Component {
public:
    static constexpr int kMenuBuildIndex = 1;  // the back key acts only in this scene
    static constexpr int kPlayBuildIndex = 2;  // what play opens
    static constexpr float kPlayDelay = 1.0f;  // s of game time between play and the load

    Ref<GameObject> ExistPanel;            // the exit panel, offering to quit
    Ref<GameObject> RateUs;                // this menu's rate-us panel
    Ref<GameObject> soundBtn;              // a sprite renderer and a tap detector
    std::vector<Ref<GameObject>> Buttons;  // inert while a panel is open
    std::shared_ptr<Sprite> soundOn;       // the sound button while sound is on
    std::shared_ptr<Sprite> soundOff;      // ... while it is off
    bool DialgouOpen = false;              // the rate-us or exit panel is open
    MenuLinks links;                       // the store page, the maker's page, the privacy policy

    // Shows the stored sound state ("sounds": 0 off, 1 on; any other value changes nothing).
    void Awake() override;
    // The back key (Escape, released this frame).
    void Update() override;

    void playgame();       // buttons inert, loadnextlevel kPlayDelay later
    void loadnextlevel();  // build index 2, at the end of the frame
    void Enable_Sound();
    void Disable_Sound();
    void RateUsShow();
    void ExitPanelShow();
    void HideAllPanel();
    void ExitApplication();
    void GoingToStore();   // stores "RateUs" = 1; opens nothing itself
    void OpenStorePage();  // the store page, where the rate-us panel's button sends the player
    void PrivacyPolicy();  // the privacy policy
    void MoreGames();      // the maker's page
    void DisableAllButtons();
    void EnableAllButons();

    [[nodiscard]] std::span<const Operation> Operations() const override;

private:
    void ShowSound(bool on);
    void SetButtonsEnabled(bool enabled);
};

}  // namespace squish
