// The prompt that offers a rewarded video before the slime designer opens. Its unlock button asks
// the ad manager of the loaded scenes for a video whose reward opens the designer ("CreateSlime");
// nothing is stored, so the next visit needs a new video. Both buttons close the prompt at once.
#pragma once

#include <span>

#include "platform/engine.h"

namespace squish {

class CreateSlimeButtonWatchRewardedVideo : public Component {
public:
    Ref<GameObject> CreateSlimePanel;  // the prompt panel

    // With an ad manager in the loaded scenes: ShowRewardedVideo(0, CreateSlimeFunction), then
    // the event "CreateSlime_Unlock". In every case the panel is hidden afterwards.
    void UnlockButton();
    // Hides the panel, then logs "CreateSlime_Cancel".
    void CancelButton();

    [[nodiscard]] std::span<const Operation> Operations() const override;

private:
    void HidePanel();
};

}  // namespace squish
