// Closes a pop-up opened over the game (the rewarded-video host's pop-up) and gives the game view
// back: 0.2 s of game time after PanelOff, the main camera returns to
// WatchVideo::initialCamerPosition, the children of the canvas named WatchVideo::nameOfCanvas
// ("none": no canvas) are shown again, and the object carrying this component hides.
#pragma once

#include <span>

#include "platform/engine.h"

namespace squish {

class HidePanel : public Component {
public:
    static constexpr float kCloseDelay = 0.2f;  // s of game time

    void PanelOff();  // schedules HidePanelNow
    // The closing steps, in order: camera, canvas children, this object.
    void HidePanelNow();

    [[nodiscard]] std::span<const Operation> Operations() const override;
};

}  // namespace squish
