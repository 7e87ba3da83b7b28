// The process-wide game flags that the soft-body inputs read and write. They belong to the play
// controller (SlimeGameController::gameState, in shell/) and to the slime designer
// (CreateSlimes::mouseMoving, in slimes/) and to the home screen (mainMenuScript::dataLoaded, in
// shell/, set by the collection in slimes/), which expose them under those names; they are kept
// here, below both, so that the simulation needs neither of them.
#pragma once

namespace squish {

enum class GameState { GAME = 0, MENU = 1 };

namespace game {
// While it is not GAME, the touch input of the jelly slime presses nothing. GAME at launch; not stored.
inline GameState gameState = GameState::GAME;
// True while the pointer moves sideways over the designer's preview. False at launch; not stored.
inline bool mouseMoving = false;
// Set once the collection has built its predefined slimes; cleared when a home screen starts
// (mainMenuScript::dataLoaded). Nothing reads it. False at launch; not stored.
inline bool dataLoaded = false;
}  // namespace game

}  // namespace squish
