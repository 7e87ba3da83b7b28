/*
 * While the button is held, each frame casts a ray from the pointer, then moves the particle
 * effect and switches it on or off by the result. The release frame stops it. The emitting flag
 * and previousPos carry state between frames.
 */
#include "toys/soap_raycast.h"

#include "platform/input.h"
#include "platform/physics.h"

namespace squish {

void SoapRaycast::Start() { mainCamera = Camera::main(); }

void SoapRaycast::Update() {
    const Input& input = engine().input;
    if (input.GetMouseButton(0)) {
        ManageRaycasting();
    } else if (input.GetMouseButtonUp(0)) {
        StopParticles();
    }
}

void SoapRaycast::ManageRaycasting() {
    ParticleSystem* particles = soapParticles.get();
    Camera* camera = mainCamera.get();
    if (!particles || !camera) return;
    const Vector3 pointer = engine().input.mousePosition();
    const Ray ray = camera->ScreenPointToRay(pointer);
    if (!Physics::Raycast(engine(), ray, hit_) || !hit_.collider->gameObject().CompareTag(kSoapTag)) {
        if (particles->isPlaying()) StopParticles();
        return;
    }
    actualPos = pointer;
    // A step of 3 px across and 4 px up measures 5, which passes the default threshold of 4.
    const float d = (actualPos - previousPos).Magnitude();
    if (d >= emissionThreshold) {
        if (!emitting) particles->Play();
        emitting = true;
    } else {
        StopParticles();
    }
    const Transform* frame = transform().parent();
    // Depth is replaced in the parent's space and the point converted back, so the offset follows
    // the toy's placement and scale.
    const Vector3 hitInFrame = frame ? frame->InverseTransformPoint(hit_.point) : hit_.point;
    const Vector3 at{hitInFrame.x, hitInFrame.y, kParticleDepth};
    particles->transform().SetPosition(frame ? frame->TransformPoint(at) : at);
    previousPos = actualPos;
}

void SoapRaycast::StopParticles() {
    if (ParticleSystem* particles = soapParticles.get()) particles->Stop();
    emitting = false;
}

}  // namespace squish
