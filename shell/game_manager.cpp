/*
 * Polls the wallet every frame instead of listening for changes, so a coin earned or spent shows
 * on the label at the next Update without any call from the code that changed it.
 */
#include "shell/game_manager.h"

#include <string>

#include "toys/data.h"

namespace squish {

namespace {
constexpr Operation kOps[] = {SQUISH_OP(GameManager, OnScreenShotClick), SQUISH_OP(GameManager, ClickOnHomeButton)};
}  // namespace

int CoinBalance(Engine& engine) {
    (void)engine;  // the wallet reads the running engine's store
    return Data::Balance();
}

std::span<const Operation> GameManager::Operations() const { return kOps; }

void GameManager::Update() {
    if (coinsText) coinsText->text = std::to_string(CoinBalance(engine()));
}

void GameManager::OnScreenShotClick() {
    if (headerPanel) headerPanel->SetActive(false);
}

void GameManager::ClickOnHomeButton() { engine().LoadScene(kHomeScene); }

}  // namespace squish
