// The slime designer. Its shared flag `mouseMoving` (see simulation/game_state.h) is true while
// the pointer moves sideways over the designer's preview; the soft-body inputs set and clear it.
#pragma once

#include "platform/engine.h"
#include "simulation/game_state.h"

namespace squish {

class CreateSlimes : public Component {
public:
    static inline bool& mouseMoving = game::mouseMoving;
};

}  // namespace squish
