#include "shell/game_manager.h"

#include <string>

namespace squish {

namespace {
constexpr Operation kOps[] = {SQUISH_OP(GameManager, OnScreenShotClick), SQUISH_OP(GameManager, ClickOnHomeButton)};
}  // namespace

int CoinBalance(Engine& engine) { return engine.prefs().GetInt("coins", 0); }

std::span<const Operation> GameManager::Operations() const { return kOps; }

void GameManager::Update() {
    if (coinsText) coinsText->text = std::to_string(CoinBalance(engine()));
}

void GameManager::OnScreenShotClick() {
    if (headerPanel) headerPanel->SetActive(false);
}

void GameManager::ClickOnHomeButton() { engine().LoadScene(kHomeScene); }

}  // namespace squish
