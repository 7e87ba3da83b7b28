/*
 * Sets a shared flag on each drag call from that frame's horizontal pointer movement.
 */
#include "simulation/mouse_drag.h"

#include "simulation/game_state.h"

namespace squish {

void MouseDrag::OnMouseDrag() {
    const float movement = engine().input.GetAxis("Mouse X");
    game::mouseMoving = movement < 0.0f || movement > 0.0f;
}

}  // namespace squish
