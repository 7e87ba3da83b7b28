// Hides its object `waitTime` seconds of game time after each time it is shown; hidden earlier,
// the wait ends with it, and showing it again starts a fresh one.
#pragma once

#include "platform/engine.h"

namespace squish {

class AutoHide : public Component {
public:
    float waitTime = 2.0f;  // s of game time

    void OnEnable() override { StartCoroutine(HideLater()); }

private:
    Routine HideLater() {
        co_await Seconds{waitTime};
        gameObject().SetActive(false);
    }
};

}  // namespace squish
