// A menu's ad dialog and its promotion banner. While the dialog is open the menu's tap-detector
// buttons are inert and the promotion banner is hidden; when it closes they come back. The banner
// is touched only where the stored text "CanShowPromotionBanner" is exactly "YES" (an absent key
// reads as ""; nothing in the game writes it), so a banner the scene shows from the start stays.
#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "platform/engine.h"

namespace squish {

class AdDialogHandler : public Component {
public:
    static constexpr std::string_view kPromotionBannerKey = "CanShowPromotionBanner";
    static constexpr std::string_view kPromotionBannerAllowed = "YES";  // case-sensitive
    static constexpr float kShowDelay = 1.0f;  // s of game time, buttons inert, before the dialog shows
    static constexpr float kHideDelay = 0.5f;  // s of game time, buttons live, before the dialog hides

    std::vector<Ref<GameObject>> Buttons;  // made inert while the dialog is open
    Ref<GameObject> mainBanner;            // the promotion banner
    Ref<GameObject> adDialog;              // the dialog panel

    void ShowAdDialogHelper();  // starts ShowAdDialog
    void HideAdDialogHelper();  // starts HideAdDialog
    // DisableAllButtons, wait kShowDelay, show adDialog, DestroyBanner.
    Routine ShowAdDialog();
    // EnableAllButons, wait kHideDelay, hide adDialog, ShowBanner.
    Routine HideAdDialog();
    // Switches each button's 2-D box collider and tap detector off (on), each where present.
    void DisableAllButtons();
    void EnableAllButons();
    void ShowBanner();     // shows mainBanner when the switch allows it
    void DestroyBanner();  // hides (does not destroy) mainBanner when the switch allows it

    [[nodiscard]] std::span<const Operation> Operations() const override;

private:
    void SetButtonsEnabled(bool enabled);
    void SetBannerActive(bool active);
};

}  // namespace squish
