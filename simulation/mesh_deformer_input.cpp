/*
 * Casts rays from the mouse or the touches and passes what they hit to PressHit, which presses the
 * deformer found there. Update picks one of two modes each frame; only mouse mode writes the
 * shared mouseDown flag that selects the damping in MeshDeformer.
 */
#include "simulation/mesh_deformer_input.h"

#include "platform/render.h"
#include "simulation/game_state.h"
#include "simulation/mesh_deformer.h"

namespace squish {

namespace {
constexpr Operation kMeshDeformerInputOps[] = {
    SQUISH_OP(MeshDeformerInput, OnButtonClick),
    SQUISH_OP(MeshDeformerInput, HandleInput),
    SQUISH_OP(MeshDeformerInput, PressAllAlongRay),
};
}  // namespace

std::span<const Operation> MeshDeformerInput::Operations() const { return kMeshDeformerInputOps; }

void MeshDeformerInput::PressHit(const RaycastHit& hit) {
    // Hits without a deformer end here quietly, so the callers pass on whatever the ray met.
    if (!hit.collider) return;
    MeshDeformer* deformer = hit.collider->attachedObject()->GetComponent<MeshDeformer>();
    if (!deformer) return;
    // Vertices are pushed away from the press point, so lifting it along the normal makes the push
    // go into the surface. A hit at height 1 with an upward normal and offset 0.1 presses from
    // 1.1.
    deformer->AddDeformingForce(hit.point + hit.normal * forceOffset, force);
}

void MeshDeformerInput::HandleInput() {
    Camera* camera = Camera::main();
    if (!camera) return;
    const Ray ray = camera->ScreenPointToRay(engine().input.mousePosition());
    RaycastHit hit;
    if (Physics::Raycast(engine(), ray, hit, kInfinity, Physics::DefaultRaycastLayers)) PressHit(hit);
}

void MeshDeformerInput::PressAllAlongRay() {
    Camera* camera = Camera::main();
    if (!camera) return;
    const Ray ray = camera->ScreenPointToRay(engine().input.mousePosition());
    Physics::RaycastAll(engine(), ray, hits_, kAlongRayDistance, Physics::DefaultRaycastLayers);
    for (const RaycastHit& hit : hits_) PressHit(hit);
}

void MeshDeformerInput::Update() {
    const Input& input = engine().input;
    if (!Multitouch) {
        if (input.GetMouseButton(0)) {
            HandleInput();
            PressAllAlongRay();
        }
        if (input.GetMouseButtonDown(0)) MeshDeformer::mouseDown = true;
        if (input.GetMouseButtonUp(0)) {
            MeshDeformer::mouseDown = false;
            // MouseDrag writes this flag only during a drag, so without the reset its last value
            // would outlive the release.
            game::mouseMoving = false;
        }
        return;
    }
    if (input.touchCount() == 0) return;
    Camera* camera = Camera::main();
    if (!camera) return;
    for (const Touch& touch : input.touches()) {
        const Ray ray = camera->ScreenPointToRay({touch.position.x, touch.position.y, 0.0f});
        RaycastHit hit;
        // Each touch presses just its first hit, and the mask can let the ray pass through other
        // layers.
        if (Physics::Raycast(engine(), ray, hit, kInfinity, touchInputMask)) PressHit(hit);
    }
}

}  // namespace squish
