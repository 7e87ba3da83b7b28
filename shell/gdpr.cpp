/*
 * Shows the consent dialog until a stored flag says it was confirmed: Start reads the flag that
 * ClosePanel writes, and either one destroys the whole dialog object.
 */
#include "shell/gdpr.h"

#include "ads/ad_manager.h"
#include "slimes/player_prefs.h"
#include "slimes/preference_keys.h"

namespace squish {

namespace {
constexpr Operation kGDPROps[] = {SQUISH_OP(GDPR, UpdateTexts), SQUISH_OP(GDPR, ClosePanel)};
}  // namespace

std::span<const Operation> GDPR::Operations() const { return kGDPROps; }

void GDPR::Start() {
    // Only the value 1 counts as consent. There is no return after Destroy, so UpdateTexts runs in
    // both cases.
    if (PlayerPrefs::GetInt(keys::kGDPR) == 1) engine().Destroy(gameObject());
    UpdateTexts();
}

void GDPR::UpdateTexts() {
    if (titleText) titleText->text = gameName + " GDPR";
    if (consentText)
        consentText->text = "I hereby consent to " + gameName +
                            "'s processing of my personal data to personalize and improve the game and serving "
                            "targeted advertisements in the game through advertising networks and their partners "
                            "based on my personal preferences.\n\n\nBy clicking the OK button, I confirm that I have "
                            "read and agreed with " +
                            gameName + "'s Privacy Policy and I confirm that my age is greater than 13.";
}

void GDPR::ClosePanel() {
    // Confirming does not depend on the ad manager: without one the missed step is logged, and the
    // flag is still stored and the dialog still removed.
    if (adManager)
        adManager->IncreaseCounter();
    else
        Log::Error("GDPR on '" + gameObject().name + "' has no adManager: no interstitial step");
    PlayerPrefs::SetInt(keys::kGDPR, 1);
    engine().Destroy(gameObject());
}

}  // namespace squish
