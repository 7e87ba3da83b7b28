// The consent dialog: asks once for consent to personalised advertising. Confirming (its OK
// button, ClosePanel) counts one interstitial step, stores "GDPR" = 1 and removes the dialog; from
// then on it removes itself at start-up, unseen. There is no way to decline.
#pragma once

#include <span>
#include <string>

#include "platform/engine.h"
#include "platform/ui.h"

namespace squish {

class AdManager;

class GDPR : public Component {
public:
    std::string gameName = "Squish";  // the game's display name, put into the texts
    Ref<Text> titleText;              // optional: gameName + " GDPR"
    Ref<Text> consentText;            // optional: the consent, naming gameName twice
    Ref<AdManager> adManager;         // one interstitial step when confirmed

    void Start() override;
    void UpdateTexts();
    void ClosePanel();

    [[nodiscard]] std::span<const Operation> Operations() const override;
};

}  // namespace squish
