// One button of the jelly scene's slime list: its picture and a lock badge. Every button of the
// list is set up unlocked, so the badge never shows.
#pragma once

#include <memory>

#include "platform/engine.h"
#include "platform/render.h"
#include "platform/ui.h"

namespace squish {

class SlimeButton : public Component {
public:
    Ref<Image> slimeImage;  // the button's picture
    Ref<Button> vipButton;  // the lock badge over the button; nothing is bound to it

    // Shows `slimeSprite` on the button, then unlocks it; `requiresVIP` is not consulted.
    void Configure(std::shared_ptr<Sprite> slimeSprite, bool requiresVIP);
    // Hides the lock badge.
    void Unlock();

    [[nodiscard]] std::span<const Operation> Operations() const override;
};

}  // namespace squish
