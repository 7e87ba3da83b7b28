/*
 * Runs the menu's sound toggle, its back key and its two panels. The stored sound value is the
 * lasting state, and ShowSound carries it to the icon, the tap message and the output volume. The
 * back key picks a panel from stored values, while DialgouOpen tells it whether one is already
 * open. Opening a panel disables the menu's buttons, and HideAllPanel enables them again.
 */
#include "shell/main_menu_button.h"

#include "ads/clicked_detactor_ads.h"
#include "platform/audio.h"
#include "platform/input.h"
#include "platform/physics.h"
#include "platform/ui.h"
#include "slimes/player_prefs.h"
#include "slimes/preference_keys.h"

namespace squish {

namespace {
// Some of these methods are also named as text, such as loadnextlevel in Invoke and Enable_Sound
// in the tap message, so renaming one means changing its strings too.
constexpr Operation kMainMenuButtonOps[] = {
    SQUISH_OP(MainMenuButton, playgame),          SQUISH_OP(MainMenuButton, loadnextlevel),
    SQUISH_OP(MainMenuButton, Enable_Sound),      SQUISH_OP(MainMenuButton, Disable_Sound),
    SQUISH_OP(MainMenuButton, RateUsShow),        SQUISH_OP(MainMenuButton, ExitPanelShow),
    SQUISH_OP(MainMenuButton, HideAllPanel),      SQUISH_OP(MainMenuButton, ExitApplication),
    SQUISH_OP(MainMenuButton, GoingToStore),      SQUISH_OP(MainMenuButton, OpenStorePage),
    SQUISH_OP(MainMenuButton, PrivacyPolicy),     SQUISH_OP(MainMenuButton, MoreGames),
    SQUISH_OP(MainMenuButton, DisableAllButtons), SQUISH_OP(MainMenuButton, EnableAllButons),
};

void SetShown(const Ref<GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}
}  // namespace

std::span<const Operation> MainMenuButton::Operations() const { return kMainMenuButtonOps; }

void MainMenuButton::Awake() {
    const int sounds = PlayerPrefs::GetInt(keys::kSounds);
    if (sounds == 0) ShowSound(false);
    if (sounds == 1) ShowSound(true);
}

// The sound button toggles itself: its tap message names the operation opposite to the state shown.
void MainMenuButton::ShowSound(bool on) {
    if (soundBtn) {
        if (auto* sprite = soundBtn->GetComponent<SpriteRenderer>()) sprite->sprite = on ? soundOn : soundOff;
        if (auto* detector = soundBtn->GetComponent<ClickedDetactorAds>())
            detector->SendMessageToTraget = on ? "Disable_Sound" : "Enable_Sound";
    }
    // Set even when there is no sound button, so the stored state is heard from Awake on in any
    // case.
    AudioListener::volume = on ? 1.0f : 0.0f;
}

void MainMenuButton::Enable_Sound() {
    ShowSound(true);
    PlayerPrefs::SetInt(keys::kSounds, 1);
}

void MainMenuButton::Disable_Sound() {
    ShowSound(false);
    PlayerPrefs::SetInt(keys::kSounds, 0);
}

void MainMenuButton::Update() {
    if (!engine().input.GetKeyUp(Key::Escape)) return;
    // Tested before the scene check, so an open panel closes whatever the active build index is.
    if (DialgouOpen) {
        PlayerPrefs::SetInt(keys::kEscBtn, 0);
        HideAllPanel();
        return;
    }
    if (engine().activeScene().buildIndex != kMenuBuildIndex) return;
    // With the flag at 0, the first press stores 1 and opens a panel; a second press takes the
    // DialgouOpen branch above, stores 0 and closes it.
    if (PlayerPrefs::GetInt(keys::kEscBtn) == 0) {
        PlayerPrefs::SetInt(keys::kEscBtn, 1);
        if (PlayerPrefs::GetInt(keys::kRateUs) != 0)
            ExitPanelShow();
        else
            RateUsShow();
    } else {
        PlayerPrefs::SetInt(keys::kEscBtn, 0);
        HideAllPanel();
    }
}

void MainMenuButton::playgame() {
    // Disabling comes first so that a second tap on a listed button cannot schedule another load
    // during the delay.
    DisableAllButtons();
    Invoke("loadnextlevel", kPlayDelay);
}

void MainMenuButton::loadnextlevel() { engine().LoadScene(kPlayBuildIndex); }

void MainMenuButton::RateUsShow() {
    DialgouOpen = true;
    DisableAllButtons();
    // The panels exclude each other: each of the two show methods hides the other's panel, so
    // either may be called while the other is open.
    SetShown(ExistPanel, false);
    SetShown(RateUs, true);
}

void MainMenuButton::ExitPanelShow() {
    DialgouOpen = true;
    DisableAllButtons();
    SetShown(ExistPanel, true);
    SetShown(RateUs, false);
}

void MainMenuButton::HideAllPanel() {
    DialgouOpen = false;
    EnableAllButons();
    SetShown(ExistPanel, false);
    SetShown(RateUs, false);
}

void MainMenuButton::ExitApplication() { engine().Quit(); }
void MainMenuButton::GoingToStore() { PlayerPrefs::SetInt(keys::kRateUs, 1); }
void MainMenuButton::OpenStorePage() { engine().OpenURL(links.storePageUrl); }
void MainMenuButton::PrivacyPolicy() { engine().OpenURL(links.privacyPolicyUrl); }
void MainMenuButton::MoreGames() { engine().OpenURL(links.moreGamesUrl); }
void MainMenuButton::DisableAllButtons() { SetButtonsEnabled(false); }
void MainMenuButton::EnableAllButons() { SetButtonsEnabled(true); }

// Covers world-space buttons (collider and tap detector) and UI buttons (Button) alike, skipping
// whichever components an object lacks. The components are disabled, not the objects, which stay
// active.
void MainMenuButton::SetButtonsEnabled(bool enabled) {
    for (const Ref<GameObject>& button : Buttons) {
        if (!button) continue;
        if (auto* c = button->GetComponent<BoxCollider2D>()) c->SetEnabled(enabled);
        if (auto* c = button->GetComponent<ClickedDetactorAds>()) c->SetEnabled(enabled);
        if (auto* c = button->GetComponent<Button>()) c->SetEnabled(enabled);
        if (auto* c = button->GetComponent<BoxCollider>()) c->SetEnabled(enabled);
    }
}

}  // namespace squish
