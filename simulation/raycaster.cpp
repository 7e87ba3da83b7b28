/*
 * Turns mouse and touch input into presses on jelly objects, drags the controllable ones and keeps
 * the two sounds in step. Update runs DragDrop first, in every game state, and then presses only
 * during GAME. playingSound carries the press from frame to frame, so the loop starts once and the
 * release sound follows once.
 */
#include "simulation/raycaster.h"

#include "platform/engine.h"
#include "simulation/game_state.h"
#include "simulation/jellyfier.h"

namespace squish {

namespace {
constexpr Operation kRaycasterOps[] = {SQUISH_OP(Raycaster, ChangeSlimeVolume), SQUISH_OP(Raycaster, DragDrop)};
}  // namespace

std::span<const Operation> Raycaster::Operations() const { return kRaycasterOps; }

void Raycaster::Start() {
    engine().time.targetFrameRate = 60;
    mainCamera = Camera::main();
    if (loopReleaseSounds.size() < 2)
        Log::Error("Raycaster on \"" + gameObject().name +
                   "\": loopReleaseSounds needs two sources (squish, release); the missing ones stay silent");
    if (slimeSoundSlider) {
        // The handler reads the slider itself; the value passed is not used.
        Ref<Raycaster> self(this);
        // The listener holds a Ref and tests it, so a call arriving after this component is gone
        // does nothing.
        sliderListener_ = slimeSoundSlider->onValueChanged.AddListener([self](float) {
            if (self) self->ChangeSlimeVolume();
        });
    }
}

void Raycaster::OnDestroy() {
    // Id 0 stands for no listener, which is the case when Start found no slider.
    if (slimeSoundSlider && sliderListener_ != 0) slimeSoundSlider->onValueChanged.RemoveListener(sliderListener_);
    sliderListener_ = 0;
}

AudioSource* Raycaster::Sound(size_t index) const {
    // An index beyond the list gives null, so callers test the pointer and a missing source is
    // merely silent.
    return index < loopReleaseSounds.size() ? loopReleaseSounds[index].get() : nullptr;
}

void Raycaster::ChangeSlimeVolume() {
    if (!slimeSoundSlider) return;
    const float volume = slimeSoundSlider->value();
    for (const Ref<AudioSource>& source : loopReleaseSounds)
        if (source) source->volume = volume;
}

GameObject* Raycaster::ReturnClickedObject(RaycastHit& hit) {
    Camera* camera = Camera::main();
    if (!camera) return nullptr;
    const Ray ray = camera->ScreenPointToRay(engine().input.mousePosition());
    if (!Physics::Raycast(engine(), ray, hit, kInfinity, Physics::DefaultRaycastLayers)) return nullptr;
    return hit.collider ? hit.collider->attachedObject() : nullptr;
}

void Raycaster::DragDrop() {
    const Input& input = engine().input;
    if (input.GetMouseButtonDown(0)) {
        RaycastHit hit;
        GameObject* picked = ReturnClickedObject(hit);
        // Assigned on every button press, so pressing empty space clears the previous target.
        target = picked;
        const Jellyfier* jelly = picked ? picked->GetComponent<Jellyfier>() : nullptr;
        Camera* camera = Camera::main();
        if (jelly && jelly->controllable && camera) {
            isMouseDrag = true;
            const Vector3 world = picked->transform().position();
            screenPosition = camera->WorldToScreenPoint(world);
            const Vector3 pointer = input.mousePosition();
            // Converting the pointer at the object's own depth keeps the grab point fixed under
            // it. An object at x 2 grabbed at x 1.5 gets offset 0.5; with the pointer at x 3 it
            // moves to 3.5.
            offset = world - camera->ScreenToWorldPoint({pointer.x, pointer.y, screenPosition.z});
        }
    }
    if (input.GetMouseButtonUp(0)) {
        // The release frame ends the drag without moving the object again.
        isMouseDrag = false;
    } else if (isMouseDrag) {
        Camera* camera = Camera::main();
        if (!target || !camera) return;  // the slime or the camera went away mid-drag
        const Vector3 pointer = input.mousePosition();
        target->transform().SetPosition(camera->ScreenToWorldPoint({pointer.x, pointer.y, screenPosition.z}) + offset);
    }
}

void Raycaster::PressAt(Vector2 screenPoint) {
    if (!mainCamera) return;
    const Ray ray = mainCamera->ScreenPointToRay({screenPoint.x, screenPoint.y, 0.0f});
    RaycastHit hit;
    if (!Physics::Raycast(engine(), ray, hit, kInfinity, Physics::DefaultRaycastLayers) || !hit.collider) return;
    Jellyfier* jelly = hit.collider->attachedObject()->GetComponent<Jellyfier>();
    if (!jelly) return;
    jelly->ApplyPressureToPoint(hit.point, pressure, targetElevation, followFactor, maxFollow, aoe, sum);
    // The loop starts with the first press that reaches a slime. The flag is set even when source
    // 0 is missing, so the release sound still follows.
    if (!playingSound) {
        if (AudioSource* squish = Sound(0)) squish->Play();
        playingSound = true;
    }
}

void Raycaster::Update() {
    DragDrop();
    if (game::gameState != GameState::GAME) {
        // Leaving GAME cuts the loop without a release sound, and clearing the flag lets the next
        // press start it again.
        if (AudioSource* squish = Sound(0)) squish->Stop();
        playingSound = false;
        return;
    }
    const Input& input = engine().input;
    // Touches count as the engine lists them: a finger still appears on the frame it lifts.
    if (input.touchCount() >= 2) {
        for (int i = 0; i < input.touchCount(); ++i) PressAt(input.GetTouch(i).position);
        return;
    }
    if (input.touchCount() == 1 || input.GetMouseButton(0)) {
        const Vector3 pointer = input.mousePosition();
        PressAt({pointer.x, pointer.y});
        // Returning here even when the press hit nothing keeps the loop going while a held pointer
        // slides off the slime; only a frame without pointers gets past this point.
        return;
    }
    if (playingSound) {
        if (AudioSource* squish = Sound(0)) squish->Stop();
        // The clip is tested as well because a source may exist with no sound assigned to it.
        if (AudioSource* release = Sound(1); release && release->clip) release->Play();
        playingSound = false;
    }
}

}  // namespace squish
