// Where a paid rewarded video of the reward type Sound lands: the ambient sound mixer derives from
// this and unlocks the item of the sound list at that child position. The ad manager looks the
// one receiver up in the loaded scenes; with none there, the reward grants nothing.
#pragma once

#include "platform/engine.h"

namespace squish {

class SoundUnlockReceiver : public Component {
public:
    // `childPosition`: the item's child position in the sound list (sound number + 1).
    virtual void UnlockSound(int childPosition) = 0;
};

}  // namespace squish
