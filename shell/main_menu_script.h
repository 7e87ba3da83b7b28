// The home screen "mainScene": opens the slime list 0.2 s after it starts, switches between the
// slime list, the more-fun, information and store panels, leaves for the designer, the jelly
// slime or the picture scene (counting interstitial steps where it says so), and opens the store
// page, the maker's page and the privacy policy in the browser.
#pragma once

#include <span>
#include <string>

#include "platform/engine.h"
#include "simulation/game_state.h"

namespace squish {

class AdManager;

// The links the menus open, as settings: the scene builder may give others (the home screen takes
// SQUISH_STORE_URL, SQUISH_MAKER_URL and SQUISH_PRIVACY_URL from the environment). Every one must
// be an https: link (the engine opens no other kind). The defaults are the project's own pages,
// docs/store.md, docs/maker.md and docs/privacy-policy.md, under the host they are published on.
struct MenuLinks {
    // The game's page in the store, where a player rates it.
    std::string storePageUrl = "https://squish.example/docs/store.md";
    // The maker's page: our other toys.
    std::string moreGamesUrl = "https://squish.example/docs/maker.md";
    // The privacy policy document.
    std::string privacyPolicyUrl = "https://squish.example/docs/privacy-policy.md";
};

class mainMenuScript : public Component {
public:
    static constexpr float kSlimeListDelay = 0.2f;  // s of game time after start-up

    // Cleared when a home screen starts, set once the collection has built its predefined slimes;
    // nothing reads it. Process-wide, false at launch, not stored.
    static inline bool& dataLoaded = game::dataLoaded;

    Ref<GameObject> SlimeListPanel;  // the list of slimes
    Ref<GameObject> MoreFunPanel;    // the other toys
    Ref<GameObject> InfoPanel;
    Ref<GameObject> StorePanel;
    Ref<GameObject> PrivayPolicy;  // the privacy policy with its accept button
    Ref<GameObject> rateUsPanel;
    Ref<GameObject> slimeObj;  // the slime shown on the home screen
    Ref<AdManager> adManager;  // receives the interstitial steps
    MenuLinks links;

    // Multi-touch off (one finger drives the menus), the screen kept awake, dataLoaded cleared,
    // and the slime list shown kSlimeListDelay later.
    void Start() override;
    // Gives the next scene its fingers back: the play scenes take several at once.
    void OnDestroy() override;

    void ClickOnHomeButton();
    void ClickOnMoreFunButton();
    void ClickOnAddSlimeButton();    // interstitial step, then "CreateSlime"
    void ClickOnBackToHomeButton();  // interstitial step, then "SampleScene"
    void ShowInterstitial();         // one step at adManager, event "ChooseCustomizeSlime_ShowInt"
    void OnPictureSlime();           // "Picture Slime"
    void OnInformationButtonClick();
    void OnInformationCloseButtonClick();
    void OnStoreButtonClick();
    void OnStoreHomeButtonClick();
    void OnMoreGamesLink();
    void OnRateUsLink();  // hides the rate-us panel, stores "rate" = 1, opens the store page
    void RemindMeLater();
    void VisitSiteBtnClick();  // the privacy policy
    void AcceptBtnClick();     // hides the privacy panel, stores "policy" = 1
    void OnShareGame() {}      // the home screen carries no share button

    [[nodiscard]] std::span<const Operation> Operations() const override;

private:
    Routine ShowSlimeListLater();
    void LogEvent(std::string_view name);
};

}  // namespace squish
