// Fingers and the mouse on the jelly slimes: every pointer held over a slime presses it each
// frame, the squish sound plays while pressing and a release sound when the last pointer
// lifts, and a slime marked `controllable` can be picked up and dragged. One per scene.
#pragma once

#include <span>
#include <vector>

#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "platform/ui.h"

namespace squish {

class Raycaster : public Component {
public:
    // The six press parameters, passed unchanged to Jellyfier::ApplyPressureToPoint. Editor
    // values; the slime switcher writes them from the chosen slime record.
    float pressure = 2.0f;
    float targetElevation = 0.1f;
    float followFactor = 0.0f;
    float maxFollow = 0.0f;
    float aoe = 2.0f;
    float sum = 0.5f;
    Ref<Camera> mainCamera;  // the scene's main camera, looked up at start-up
    // Element 0 plays the squish sound while pressing (set to loop in the scene); element 1 the
    // release sound. Exactly these two are used.
    std::vector<Ref<AudioSource>> loopReleaseSounds;
    Ref<Slider> slimeSoundSlider;  // volume of both sources
    bool playingSound = false;     // the squish sound was started and not stopped since
    Ref<GameObject> target;        // the object the last button press picked (may be none)
    Vector3 screenPosition;        // target's screen point when picked (px, px, depth)
    bool isMouseDrag = false;      // a controllable slime is being dragged
    Vector3 offset;                // world offset from the pointer's world point to target

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // Sets the volume of every source in loopReleaseSounds to the slider's value.
    void ChangeSlimeVolume();
    // Picking, dragging and dropping with mouse button 0 (a single touch counts as it).
    void DragDrop();
    // The object whose collider the main camera's ray through the pointer hits first (no length
    // limit, every layer but "ignore ray casts"), with the hit; none when nothing is hit.
    GameObject* ReturnClickedObject(RaycastHit& hit);

    [[nodiscard]] std::span<const Operation> Operations() const override;

private:
    // One pointer at a screen point: a press on the jelly slime under it, if any.
    void PressAt(Vector2 screenPoint);
    [[nodiscard]] AudioSource* Sound(size_t index) const;

    int sliderListener_ = 0;
};

}  // namespace squish
