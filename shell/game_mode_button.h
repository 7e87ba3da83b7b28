// A button of the play scene that picks a toy through the scene's play controller.
#pragma once

#include "platform/engine.h"
#include "shell/slime_game_controller.h"

namespace squish {

class GameModeButton : public Component {
public:
    Ref<SlimeGameController> gameController;

    void SetSlimeGame();    // the controller's BackToSlime
    void SetSoapBubbles();  // the controller's SetSoapBubbles
    void SetBubblePop();    // the controller's SetBubblePop

    [[nodiscard]] std::span<const Operation> Operations() const override;
};

}  // namespace squish
