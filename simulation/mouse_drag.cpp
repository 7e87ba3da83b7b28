#include "simulation/mouse_drag.h"

#include "slimes/create_slimes.h"

namespace squish {

void MouseDrag::OnMouseDrag() {
    const float movement = engine().input.GetAxis("Mouse X");
    CreateSlimes::mouseMoving = movement < 0.0f || movement > 0.0f;
}

}  // namespace squish
