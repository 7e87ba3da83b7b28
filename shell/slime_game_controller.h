// The play controller of the jelly-slime scene: which toy is visible (the slime with its slime
// list, the soap bubbles, the bubble wrap, or none), the full-screen / windowed layout of the
// game view, the way out to the designer and the catalogue, the interstitial steps it hands to
// the ad manager, the analytics start-up and the events it logs.
//
// Its game state is one value for the whole process (kept in simulation/game_state.h, below the
// touch input that reads it): GAME at launch, kept across scene loads, never stored. Only
// ShowGameFromMenu writes it.
//
// Names: the components, fields, operations and events of shell/ are the game's own and are kept
// as the game names them (the animator fields GAME and MENU, OnHideVantor, "ShowInt").
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "ads/ad_manager.h"
#include "platform/engine.h"
#include "platform/render.h"
#include "simulation/game_state.h"

namespace squish {

class SlimeGameController : public Component {
public:
    using GameState = squish::GameState;
    static inline GameState& gameState = game::gameState;

    // ---- set in the scene
    Ref<AdManager> adManager;  // receives every interstitial step
    Ref<Animator> GAME;        // the game view: states "Fullscreen" and "Windowed"
    Ref<Animator> MENU;        // the in-scene menu panel: state "Close"
    bool windowed = false;     // the game view is in its windowed layout; false at start
    Ref<GameObject> slimeObject;
    Ref<GameObject> slimeScrollView;
    Ref<GameObject> soapBubblesParent;
    Ref<GameObject> wrapBubblesParent;
    Ref<GameObject> resetWrapButton;
    std::int32_t state = 0;  // step of the NextGame cycle, 0..2

    // Shows the slime first, then starts the analytics logger (or tells it the app is active).
    void Awake() override;
    // windowed = false; logs "GameStart".
    void Start() override;

    // ---- the visibility switches (slime, slime list, soap bubbles, bubble wrap, reset button)
    void BackToSlime();     // slime and list shown, the rest hidden; logs and counts nothing
    void SetSoapBubbles();  // soap bubbles only; "SoapBubbles", then one interstitial step
    void SetBubblePop();    // bubble wrap and its reset button; "WrapBubbles", then a step
    void SetShapesGame();   // everything hidden
    void SetSoapCutting();  // everything hidden

    // One step toward an interstitial at the ad manager, then "ShowInt".
    void ShowInterstitial();
    // Requests "CreateSlime" (it loads at the end of the frame), then one interstitial step.
    void ClickCreateSlimeButton();
    void ShowMenu();          // loads "UIScene"
    void ShowGameFromMenu();  // MENU plays "Close"; the game state becomes GAME
    // Windowed when the layout is full screen, full screen when windowed; logs "ClickFullScreen".
    void FullscreenButton();
    void Fullscreen();  // GAME plays "Fullscreen"
    void Windowed();    // GAME plays "Windowed"
    // state 0 -> 1 and 1 -> 2 hide the slime and its list, 2 -> 0 shows them; nothing else changes.
    void NextGame();

    // The analytics logger's callbacks: ready (or not) after its initialisation, and its own
    // screen covering the game (time frozen: time scale 0) or leaving it (time scale 1).
    void InitCallback();
    void OnHideVantor(bool isGameShown);

    [[nodiscard]] std::span<const Operation> Operations() const override;

    static constexpr std::string_view kCreateSlimeScene = "CreateSlime";
    static constexpr std::string_view kMenuScene = "UIScene";

private:
    void ShowToys(bool slime, bool slimeList, bool soapBubbles, bool wrapBubbles, bool resetButton);
    void PlayGame(std::string_view stateName);
    void LogEvent(std::string_view name);

    bool reportedNoAdManager_ = false;
};

}  // namespace squish
