// The play controller. Its game state is shared by the whole process (see
// simulation/game_state.h): while it is not GAME the touch input of the jelly slime presses nothing.
#pragma once

#include "platform/engine.h"
#include "simulation/game_state.h"

namespace squish {

class SlimeGameController : public Component {
public:
    static inline GameState& gameState = game::gameState;
};

}  // namespace squish
