// Tells the slime designer whether the pointer moves sideways over the object it sits on: while
// a pointer that went down on the object's collider is held, every frame sets
// the shared mouseMoving flag (CreateSlimes::mouseMoving) from the horizontal pointer movement "Mouse X".
#pragma once

#include "platform/engine.h"

namespace squish {

class MouseDrag : public Component {
public:
    void OnMouseDrag() override;
};

}  // namespace squish
