// The slime designer. Its shared flag `mouseMoving` is true while the pointer moves sideways
// over the designer's preview; the soft-body inputs set and clear it.
#pragma once

#include "platform/engine.h"

namespace squish {

class CreateSlimes : public Component {
public:
    static inline bool mouseMoving = false;  // false at launch; not stored
};

}  // namespace squish
