// The tap detector the menus use as their buttons: a one-finger tap that begins on this object's
// 2-D box collider sends the message `SendMessageToTraget` to `TragetObject`. Switched off (its
// enabled flag), it ignores taps; the menus switch it off with its collider while a dialog is open.
#pragma once

#include <span>
#include <string>

#include "platform/engine.h"

namespace squish {

class BoxCollider2D;

class ClickedDetactorAds : public Component {
public:
    Ref<GameObject> TragetObject;     // receives the message; none: a tap does nothing
    std::string SendMessageToTraget;  // the operation run on the target's components

    // Gives the object a 2-D box collider when it has none (also on its first activation).
    void OnEnable() override;
    void Update() override;

private:
    [[nodiscard]] BoxCollider2D* Collider() const;
};

}  // namespace squish
