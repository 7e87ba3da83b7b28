/*
 * Flips the linked panel between shown and hidden on each click and lists that handler among the
 * component's operations; without a panel a click does nothing.
 */
#include "shell/slime_game_mode_settings_button.h"

namespace squish {

namespace {
constexpr Operation kSettingsButtonOps[] = {SQUISH_OP(SlimeGameModeSettingsButton, GameSettingButtonClick)};
}  // namespace

std::span<const Operation> SlimeGameModeSettingsButton::Operations() const { return kSettingsButtonOps; }

void SlimeGameModeSettingsButton::GameSettingButtonClick() {
    if (SettingsPanel) SettingsPanel->SetActive(!SettingsPanel->activeSelf());
}

}  // namespace squish
