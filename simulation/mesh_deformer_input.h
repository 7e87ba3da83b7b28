// Turns the pointer into presses on the spring mesh deformers (MeshDeformer). Mouse mode: while
// button 0 is held, the deformer under the pointer is pressed (HandleInput) and so is every
// deformer along the pointer's ray within 100 units (PressAllAlongRay), so the nearest one is
// pressed twice a frame; the button also switches every deformer's damping (mouseDown).
// Multi-touch mode: every touch presses what its ray hits on `touchInputMask`. One per scene.
#pragma once

#include <span>
#include <vector>

#include "platform/engine.h"
#include "platform/physics.h"

namespace squish {

class MeshDeformerInput : public Component {
public:
    float force = 10.0f;                                 // force of one press
    float forceOffset = 0.1f;                            // world units the press point is lifted off the surface
    int touchInputMask = Physics::DefaultRaycastLayers;  // layers touch rays hit (multi-touch)
    bool Multitouch = false;                             // false: mouse mode; true: every touch presses

    void Update() override;
    // Also a press along the ray while a pointer that went down on this object's collider is held.
    void OnMouseDrag() override { PressAllAlongRay(); }

    // Presses the first deformer under the mouse pointer (default layers, no length limit).
    void HandleInput();
    // Presses every deformer along the mouse pointer's ray within 100 units, in hit order.
    void PressAllAlongRay();
    // Switches between mouse mode and multi-touch mode (a button's operation).
    void OnButtonClick() { Multitouch = !Multitouch; }

    [[nodiscard]] std::span<const Operation> Operations() const override;

    static constexpr float kAlongRayDistance = 100.0f;  // world units

private:
    // A hit on an object with a MeshDeformer: a press at hit point + normal * forceOffset.
    void PressHit(const RaycastHit& hit);

    std::vector<RaycastHit> hits_;  // reused by every PressAllAlongRay
};

}  // namespace squish
