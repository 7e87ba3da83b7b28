/*
 * Forwards each tap to the matching call of the play controller and keeps no state of its own;
 * with gameController unset a tap does nothing, and nothing is logged.
 */
#include "shell/game_mode_button.h"

namespace squish {

namespace {
constexpr Operation kGameModeButtonOps[] = {SQUISH_OP(GameModeButton, SetSlimeGame),
                                            SQUISH_OP(GameModeButton, SetSoapBubbles),
                                            SQUISH_OP(GameModeButton, SetBubblePop)};
}  // namespace

std::span<const Operation> GameModeButton::Operations() const { return kGameModeButtonOps; }

void GameModeButton::SetSlimeGame() {
    if (gameController) gameController->BackToSlime();
}

void GameModeButton::SetSoapBubbles() {
    if (gameController) gameController->SetSoapBubbles();
}

void GameModeButton::SetBubblePop() {
    if (gameController) gameController->SetBubblePop();
}

}  // namespace squish
