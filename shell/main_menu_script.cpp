/*
 * Answers the home screen's buttons by switching panels, loading scenes or opening links, and
 * stores what the player answered on the rate-us and privacy panels. Start changes input settings
 * of the whole engine, and OnDestroy puts multi-touch back. Scene changes to and from the designer
 * pass through ShowInterstitial first.
 */
#include "shell/main_menu_script.h"

#include "ads/ad_manager.h"
#include "platform/analytics.h"
#include "slimes/player_prefs.h"
#include "slimes/preference_keys.h"

namespace squish {

namespace {
constexpr Operation kMainMenuScriptOps[] = {
    SQUISH_OP(mainMenuScript, ClickOnHomeButton),
    SQUISH_OP(mainMenuScript, ClickOnMoreFunButton),
    SQUISH_OP(mainMenuScript, ClickOnAddSlimeButton),
    SQUISH_OP(mainMenuScript, ClickOnBackToHomeButton),
    SQUISH_OP(mainMenuScript, ShowInterstitial),
    SQUISH_OP(mainMenuScript, OnPictureSlime),
    SQUISH_OP(mainMenuScript, OnInformationButtonClick),
    SQUISH_OP(mainMenuScript, OnInformationCloseButtonClick),
    SQUISH_OP(mainMenuScript, OnStoreButtonClick),
    SQUISH_OP(mainMenuScript, OnStoreHomeButtonClick),
    SQUISH_OP(mainMenuScript, OnMoreGamesLink),
    SQUISH_OP(mainMenuScript, OnRateUsLink),
    SQUISH_OP(mainMenuScript, RemindMeLater),
    SQUISH_OP(mainMenuScript, VisitSiteBtnClick),
    SQUISH_OP(mainMenuScript, AcceptBtnClick),
    SQUISH_OP(mainMenuScript, OnShareGame),
};

// Each panel reference is optional: an unset one is skipped, so a scene may carry only some of
// them.
void SetShown(const Ref<GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}
}  // namespace

std::span<const Operation> mainMenuScript::Operations() const { return kMainMenuScriptOps; }

void mainMenuScript::Start() {
    engine().input.multiTouchEnabled = false;
    engine().screen.sleepTimeout = -1;  // never dim
    dataLoaded = false;
    StartCoroutine(ShowSlimeListLater());
}

void mainMenuScript::OnDestroy() { engine().input.multiTouchEnabled = true; }

Routine mainMenuScript::ShowSlimeListLater() {
    // The wait suspends only this routine; Start returns at once and the list appears on a later
    // frame.
    co_await Seconds{kSlimeListDelay};
    SetShown(SlimeListPanel, true);
}

void mainMenuScript::LogEvent(std::string_view name) { engine().GetSystem<Analytics>().LogEvent(name); }

void mainMenuScript::ClickOnHomeButton() {
    // The slime, the list and the more-fun panel form one choice, so this method and
    // ClickOnMoreFunButton set all three. The information and store panels are left as they are.
    SetShown(slimeObj, false);
    SetShown(SlimeListPanel, true);
    SetShown(MoreFunPanel, false);
}

void mainMenuScript::ClickOnMoreFunButton() {
    SetShown(slimeObj, false);
    SetShown(SlimeListPanel, false);
    SetShown(MoreFunPanel, true);
}

void mainMenuScript::ClickOnAddSlimeButton() {
    // One tap sends two events, ChooseCustomizeSlime_ShowInt from this call and then CreateSlime.
    // The scene changes at the end of the frame, so the event after LoadScene is still sent.
    ShowInterstitial();
    engine().LoadScene("CreateSlime");
    LogEvent("CreateSlime");
}

void mainMenuScript::ClickOnBackToHomeButton() {
    ShowInterstitial();
    engine().LoadScene("SampleScene");
    LogEvent("GoBackHomeFromCreateSlime");
}

void mainMenuScript::ShowInterstitial() {
    if (adManager)
        adManager->IncreaseCounter();
    else
        Log::Error("mainMenuScript on '" + gameObject().name + "' has no adManager: no interstitial step");
    // Logged even when no ad manager is set, so the event counts requests rather than steps taken.
    LogEvent("ChooseCustomizeSlime_ShowInt");
}

void mainMenuScript::OnPictureSlime() { engine().LoadScene("Picture Slime"); }
void mainMenuScript::OnInformationButtonClick() { SetShown(InfoPanel, true); }
void mainMenuScript::OnInformationCloseButtonClick() { SetShown(InfoPanel, false); }
void mainMenuScript::OnStoreButtonClick() { SetShown(StorePanel, true); }
void mainMenuScript::OnStoreHomeButtonClick() { SetShown(StorePanel, false); }
void mainMenuScript::OnMoreGamesLink() { engine().OpenURL(links.moreGamesUrl); }

void mainMenuScript::OnRateUsLink() {
    SetShown(rateUsPanel, false);
    // Not the key that MainMenuButton's back key reads (kRateUs), so rating from here does not
    // move that menu on to its exit panel.
    PlayerPrefs::SetInt(keys::kRate, 1);
    engine().OpenURL(links.storePageUrl);
}

// Stores nothing, unlike OnRateUsLink, so the choice to wait leaves no record.
void mainMenuScript::RemindMeLater() { SetShown(rateUsPanel, false); }
// Reading the policy is not accepting it: the panel stays open, and only AcceptBtnClick stores the
// flag.
void mainMenuScript::VisitSiteBtnClick() { engine().OpenURL(links.privacyPolicyUrl); }

void mainMenuScript::AcceptBtnClick() {
    SetShown(PrivayPolicy, false);
    PlayerPrefs::SetInt(keys::kPolicy, 1);
}

}  // namespace squish
