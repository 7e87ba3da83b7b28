/*
 * Lengths are scaled by the ratio of the screen to the reference size, and the group switches
 * apply one flag to each entry of a list. The screen size is read from Engine::Current() on every
 * call, so results follow a resize and should not be kept across one.
 */
#include "helpers/app_controller.h"

#include "platform/physics.h"

namespace squish {

namespace {

float ScreenWidth() { return static_cast<float>(Engine::Current().screen.width); }
float ScreenHeight() { return static_cast<float>(Engine::Current().screen.height); }

// Skips null here, so both CollidersOff overloads can pass their entries on unchecked.
void SetColliderEnabled(GameObject* object, bool enabled) {
    if (!object) return;
    if (Collider2D* collider = object->GetComponent<Collider2D>()) collider->SetEnabled(enabled);
}

}  // namespace

// On a screen 1920 wide, 128 is 10 percent of the reference and gives 192.
float AppController::getMWidth(float pWidth) { return ((pWidth * 100.0f / kReferenceWidth) / 100.0f) * ScreenWidth(); }
float AppController::getMHeight(float pHeight) {
    return ((pHeight * 100.0f / kReferenceHeight) / 100.0f) * ScreenHeight();
}
// The inverse of getMWidth: 192 on a screen 1920 wide gives 128. The screen width is the divisor,
// so it must not be 0.
float AppController::getRWidth(float pWidth) { return ((pWidth * 100.0f / ScreenWidth()) / 100.0f) * kReferenceWidth; }
float AppController::getRHeight(float pHeight) {
    return ((pHeight * 100.0f / ScreenHeight()) / 100.0f) * kReferenceHeight;
}

void AppController::ButtonsOff(std::span<const Ref<GameObject>> offButton, bool trueOrFalse) {
    for (const Ref<GameObject>& object : offButton)
        if (object) object->SetActive(trueOrFalse);
}

void AppController::ButtonsOff(std::span<GameObject* const> offButton, bool trueOrFalse) {
    for (GameObject* object : offButton)
        if (object) object->SetActive(trueOrFalse);
}

void AppController::CollidersOff(std::span<const Ref<GameObject>> offCollider, bool trueOrFalse) {
    for (const Ref<GameObject>& object : offCollider) SetColliderEnabled(object.get(), trueOrFalse);
}

void AppController::CollidersOff(std::span<GameObject* const> offCollider, bool trueOrFalse) {
    for (GameObject* object : offCollider) SetColliderEnabled(object, trueOrFalse);
}

}  // namespace squish
