/*
 * Switches the slime scene between its toys and layouts, and reports what the player does to the
 * analytics and the ad manager. The toy switches go through ShowToys, which sets five objects in
 * one call, so no toy is left over from the previous choice; NextGame is the exception and touches
 * just the slime and its list. Awake shows the slime and then starts the logger or marks the app
 * active, and Start logs the first event. The layout buttons play animator states, with windowed
 * remembering which one comes next.
 */
#include "shell/slime_game_controller.h"

#include <string>

#include "platform/analytics.h"

namespace squish {

namespace {

constexpr Operation kControllerOps[] = {
    SQUISH_OP(SlimeGameController, BackToSlime),
    SQUISH_OP(SlimeGameController, SetSoapBubbles),
    SQUISH_OP(SlimeGameController, SetBubblePop),
    SQUISH_OP(SlimeGameController, SetShapesGame),
    SQUISH_OP(SlimeGameController, SetSoapCutting),
    SQUISH_OP(SlimeGameController, ShowInterstitial),
    SQUISH_OP(SlimeGameController, ClickCreateSlimeButton),
    SQUISH_OP(SlimeGameController, ShowMenu),
    SQUISH_OP(SlimeGameController, ShowGameFromMenu),
    SQUISH_OP(SlimeGameController, FullscreenButton),
    SQUISH_OP(SlimeGameController, Fullscreen),
    SQUISH_OP(SlimeGameController, Windowed),
    SQUISH_OP(SlimeGameController, NextGame),
    SQUISH_OP(SlimeGameController, InitCallback),
};

// An unset reference is passed over, so a scene may leave out some of the toys.
void Show(const Ref<GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

}  // namespace

std::span<const Operation> SlimeGameController::Operations() const { return kControllerOps; }

void SlimeGameController::LogEvent(std::string_view name) { engine().GetSystem<Analytics>().LogEvent(name); }

void SlimeGameController::Awake() {
    // Runs before the logger is initialised, which works because BackToSlime logs no event and
    // counts no step.
    BackToSlime();
    Analytics& analytics = engine().GetSystem<Analytics>();
    // The logger can already be running when this scene is entered again; then it is told that the
    // app is active and no callbacks are registered.
    if (analytics.IsInitialized()) {
        analytics.ActivateApp();
        return;
    }
    // The callbacks hold a weak reference: the logger may call them after this scene is gone.
    Ref<SlimeGameController> self(this);
    analytics.Initialize(
        AnalyticsSettings{},
        [self] {
            if (self) self->InitCallback();
        },
        [self](bool isGameShown) {
            if (self) self->OnHideVantor(isGameShown);
        });
}

void SlimeGameController::Start() {
    windowed = false;
    LogEvent("GameStart");
}

// Sets each of the five objects on every call, so the result does not depend on what was visible
// before.
void SlimeGameController::ShowToys(bool slime, bool slimeList, bool soapBubbles, bool wrapBubbles, bool resetButton) {
    Show(slimeObject, slime);
    Show(slimeScrollView, slimeList);
    Show(soapBubblesParent, soapBubbles);
    Show(wrapBubblesParent, wrapBubbles);
    Show(resetWrapButton, resetButton);
}

void SlimeGameController::BackToSlime() { ShowToys(true, true, false, false, false); }

void SlimeGameController::SetSoapBubbles() {
    ShowToys(false, false, true, false, false);
    LogEvent("SoapBubbles");
    ShowInterstitial();
}

void SlimeGameController::SetBubblePop() {
    ShowToys(false, false, false, true, true);
    LogEvent("WrapBubbles");
    ShowInterstitial();
}

void SlimeGameController::SetShapesGame() { ShowToys(false, false, false, false, false); }

void SlimeGameController::SetSoapCutting() { ShowToys(false, false, false, false, false); }

void SlimeGameController::ShowInterstitial() {
    // The step is counted only with an ad manager, but "ShowInt" is logged either way.
    if (adManager) {
        adManager->IncreaseCounter();
    } else if (!reportedNoAdManager_) {
        // Once per controller: a scene without an ad manager would otherwise say so on every switch.
        reportedNoAdManager_ = true;
        Log::Error("SlimeGameController on \"" + gameObject().name +
                   "\": no adManager set, interstitial steps are not counted");
    }
    LogEvent("ShowInt");
}

void SlimeGameController::ClickCreateSlimeButton() {
    // The load takes effect at the end of the frame, so this controller is still there to count
    // the step on the next line.
    engine().LoadScene(kCreateSlimeScene);
    ShowInterstitial();
}

void SlimeGameController::ShowMenu() { engine().LoadScene(kMenuScene); }

void SlimeGameController::ShowGameFromMenu() {
    if (MENU)
        MENU->Play("Close");
    else
        Log::Error("SlimeGameController on \"" + gameObject().name + "\": no MENU animator to play \"Close\" on");
    // Set even when the animator is missing, so play goes on without the closing animation.
    // gameState refers to the process-wide value, not to a member of this controller.
    gameState = GameState::GAME;
}

void SlimeGameController::PlayGame(std::string_view stateName) {
    if (GAME)
        GAME->Play(stateName);
    else
        Log::Error("SlimeGameController on \"" + gameObject().name + "\": no GAME animator to play \"" +
                   std::string(stateName) + "\" on");
}

void SlimeGameController::FullscreenButton() {
    // From windowed = false the first press plays "Windowed" and sets the flag to true; the second
    // plays "Fullscreen" and clears it. Calling Windowed or Fullscreen directly leaves the flag
    // alone, so the next press goes by the old value.
    if (!windowed)
        Windowed();
    else
        Fullscreen();
    windowed = !windowed;
    LogEvent("ClickFullScreen");
}

void SlimeGameController::Fullscreen() { PlayGame("Fullscreen"); }

void SlimeGameController::Windowed() { PlayGame("Windowed"); }

void SlimeGameController::NextGame() {
    // Starting at 0, three calls give 1 (hidden), 2 (still hidden) and 0 (shown). A stray value
    // such as 7 takes the default branch and returns to 0.
    switch (state) {
        case 0:
            state = 1;
            Show(slimeObject, false);
            Show(slimeScrollView, false);
            break;
        case 1:
            state = 2;
            Show(slimeObject, false);
            Show(slimeScrollView, false);
            break;
        default:  // 2, and a value set out of the cycle starts it over
            state = 0;
            Show(slimeObject, true);
            Show(slimeScrollView, true);
            break;
    }
}

void SlimeGameController::InitCallback() {
    Analytics& analytics = engine().GetSystem<Analytics>();
    // The callback also arrives after a failed start, so the result is asked for again here.
    if (analytics.IsInitialized())
        analytics.ActivateApp();
    else
        Log::Error("SlimeGameController on \"" + gameObject().name + "\": the analytics SDK failed to initialise");
}

// Writes the engine's time scale outright: a return to the game sets 1, whatever the scale was
// before the logger's screen appeared.
void SlimeGameController::OnHideVantor(bool isGameShown) { engine().time.timeScale = isGameShown ? 1.0f : 0.0f; }

}  // namespace squish
