// Soap particles under the finger: while the pointer (the mouse button, or the first finger) is
// held over an object tagged "Soap", the soap particle effect follows it, flowing while the pointer
// moves at least `emissionThreshold` pixels a frame and stopping while it rests or leaves the soap.
#pragma once

#include "platform/engine.h"
#include "platform/physics.h"
#include "platform/render.h"

namespace squish {

class SoapRaycast : public Component {
public:
    static constexpr const char* kSoapTag = "Soap";
    // Depth of the particles in the toy's frame (the parent of this object, or the world): just
    // in front of a soap surface at depth 0, on the camera's side.
    static constexpr float kParticleDepth = -0.5f;

    Ref<ParticleSystem> soapParticles;
    float emissionThreshold = 4.0f;  // px of pointer movement per frame for the particles to flow
    Vector3 actualPos;               // pointer position of this frame, px
    // Pointer position of the last frame that hit the soap, px; kept between presses, so a new
    // press compares against where the last one left the soap.
    Vector3 previousPos;
    Ref<Camera> mainCamera;  // the scene's main camera, taken at start-up
    bool emitting = false;   // true while the soap particles flow

    void Start() override;
    void Update() override;
    // The work of one frame while the pointer is held: ray cast, then follow, flow or stop.
    void ManageRaycasting();

private:
    void StopParticles();
    RaycastHit hit_;
};

}  // namespace squish
