// Makes a picture blink: while its object is shown it waits onOffAfterTime, shows picture 1,
// waits again, shows picture 0 (and plays the object's sound, if it has one), and so on without
// end. With onOffRandomly the interval is drawn from [minRange, maxRange] each time the object is
// shown. The picture goes to the object's sprite renderer, else to its interface image.
#pragma once

#include <memory>
#include <vector>

#include "platform/engine.h"
#include "platform/render.h"

namespace squish {

class Toggle_Sprite : public Component {
public:
    std::vector<std::shared_ptr<Sprite>> spritesToToggle;  // [1] the alternate, [0] the one it returns to
    float onOffAfterTime = 1.0f;                           // s between two changes
    bool onOffRandomly = false;                            // draw onOffAfterTime each time the object is shown
    float minRange = 1.0f;                                 // s, lower bound of the draw
    float maxRange = 3.0f;                                 // s, upper bound (both ends possible)

    // Fewer than two pictures: one error line, and nothing blinks.
    void OnEnable() override;

private:
    Routine Blink();
    // Shows `picture` on the sprite renderer or image chosen at the change to picture 1.
    void Show(int picture, bool choose);
    bool onSpriteRenderer_ = false;
};

}  // namespace squish
