/*
 * Runs a menu's ad dialog as two coroutines, one that opens it and one that closes it, both built
 * on the same two setters: SetButtonsEnabled for the menu buttons and SetBannerActive for the
 * banner. The Helper methods are the plain entry points in the operation table; each starts its
 * coroutine and does not wait for the dialog to change.
 */
#include "ads/ad_dialog_handler.h"

#include "ads/clicked_detactor_ads.h"
#include "platform/physics.h"

namespace squish {

namespace {
constexpr Operation kAdDialogHandlerOps[] = {
    SQUISH_OP(AdDialogHandler, ShowAdDialogHelper), SQUISH_OP(AdDialogHandler, HideAdDialogHelper),
    SQUISH_OP(AdDialogHandler, DisableAllButtons),  SQUISH_OP(AdDialogHandler, EnableAllButons),
    SQUISH_OP(AdDialogHandler, ShowBanner),         SQUISH_OP(AdDialogHandler, DestroyBanner),
};
}  // namespace

std::span<const Operation> AdDialogHandler::Operations() const { return kAdDialogHandlerOps; }

void AdDialogHandler::ShowAdDialogHelper() { StartCoroutine(ShowAdDialog()); }
void AdDialogHandler::HideAdDialogHelper() { StartCoroutine(HideAdDialog()); }

Routine AdDialogHandler::ShowAdDialog() {
    // Buttons go inert before the wait, so a tap during the second before the panel appears cannot
    // trigger another menu action.
    DisableAllButtons();
    co_await Seconds{kShowDelay};
    if (adDialog) adDialog->SetActive(true);
    DestroyBanner();
}

Routine AdDialogHandler::HideAdDialog() {
    EnableAllButons();
    co_await Seconds{kHideDelay};
    if (adDialog) adDialog->SetActive(false);
    ShowBanner();
}

void AdDialogHandler::DisableAllButtons() { SetButtonsEnabled(false); }
void AdDialogHandler::EnableAllButons() { SetButtonsEnabled(true); }

void AdDialogHandler::SetButtonsEnabled(bool enabled) {
    for (const Ref<GameObject>& button : Buttons) {
        // A slot with no object behind it is skipped, so the remaining buttons are still switched.
        if (!button) continue;
        if (BoxCollider2D* collider = button->GetComponent<BoxCollider2D>()) collider->SetEnabled(enabled);
        if (ClickedDetactorAds* detector = button->GetComponent<ClickedDetactorAds>()) detector->SetEnabled(enabled);
    }
}

void AdDialogHandler::ShowBanner() { SetBannerActive(true); }
void AdDialogHandler::DestroyBanner() { SetBannerActive(false); }

void AdDialogHandler::SetBannerActive(bool active) {
    if (engine().prefs().GetString(kPromotionBannerKey) != kPromotionBannerAllowed) return;
    if (mainBanner) mainBanner->SetActive(active);
}

}  // namespace squish
