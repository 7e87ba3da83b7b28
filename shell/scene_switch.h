// The splash's timed switch: at start it stores sound on ("sounds" = 1, at every launch) and
// after `time` seconds of game time loads the scene at build index 1 (the menu) at once.
#pragma once

#include <cstdint>
#include <span>

#include "platform/engine.h"

namespace squish {

class SceneSwitch : public Component {
public:
    static constexpr int kMenuBuildIndex = 1;

    std::int32_t time = 2;  // s before the switch

    void Start() override;
    void SwitchScene();  // the delayed call: loads build index 1 at the end of the frame

    [[nodiscard]] std::span<const Operation> Operations() const override;
};

}  // namespace squish
