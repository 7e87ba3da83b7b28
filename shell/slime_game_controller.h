// The play controller's game state, shared by the whole process. While it is not GAME the
// touch input of the jelly slime presses nothing.
#pragma once

#include "platform/engine.h"

namespace squish {

enum class GameState { GAME = 0, MENU = 1 };

class SlimeGameController : public Component {
public:
    static inline GameState gameState = GameState::GAME;  // GAME at launch; not stored
};

}  // namespace squish
