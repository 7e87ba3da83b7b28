// The rewarded-video pop-up host. Its two process-wide values tell the menus where the main
// camera stood before the pop-up opened and which canvas to show again when it closes.
#pragma once

#include <string>

#include "platform/engine.h"

namespace squish {

class WatchVideo : public Component {
public:
    static inline Vector3 initialCamerPosition;       // world position; not stored
    static inline std::string nameOfCanvas = "none";  // the game's canvas object, or "none"
};

}  // namespace squish
