// The home screen. `dataLoaded` is cleared when a home screen starts and set once the collection
// has built its predefined slimes; it lives for the process.
#pragma once

#include "platform/engine.h"
#include "simulation/game_state.h"

namespace squish {

class mainMenuScript : public Component {
public:
    static inline bool& dataLoaded = game::dataLoaded;  // false at launch; not stored
};

}  // namespace squish
