// The button that opens and closes the play scene's mode settings panel.
#pragma once

#include "platform/engine.h"

namespace squish {

class SlimeGameModeSettingsButton : public Component {
public:
    Ref<GameObject> SettingsPanel;

    // Shows the panel when its own active flag is off, hides it when on (whatever its parents do).
    void GameSettingButtonClick();

    [[nodiscard]] std::span<const Operation> Operations() const override;
};

}  // namespace squish
