/*
 * Touch questions are answered from the engine's current input, with the main camera turning
 * screen points into world points for the 2-D physics queries. Tap tests, phase queries and
 * position queries also store their result in static fields that all callers share, so a field
 * holds the outcome of the latest call, whoever made it.
 */
#include "helpers/utility.h"

#include <optional>

#include "platform/engine.h"
#include "platform/physics.h"
#include "platform/render.h"

namespace squish {

namespace {

// Screen px at depth 0 through the main camera, reduced to x and y; nullopt without a camera.
std::optional<Vector2> ScreenToWorld2D(Vector2 screen) {
    const Camera* camera = Camera::main();
    if (!camera) return std::nullopt;
    const Vector3 world = camera->ScreenToWorldPoint({screen.x, screen.y, 0.0f});
    return Vector2{world.x, world.y};
}

// Clears `status` first, so each condition that fails, a missing camera included, leaves it false.
bool TapTest(const Collider2D* collider2D, int layerMask) {
    Utility::status = false;
    Engine& engine = Engine::Current();
    const Input& input = engine.input;
    if (collider2D && input.touchCount() == 1 && input.GetTouch(0).phase == TouchPhase::Began) {
        const Vector3 pointer = input.mousePosition();
        if (const std::optional<Vector2> point = ScreenToWorld2D({pointer.x, pointer.y}))
            Utility::status = Physics2D::OverlapPoint(engine, *point, layerMask) == collider2D;
    }
    return Utility::status;
}

}  // namespace

// ~0 has every bit set, so no layer is left out.
bool Utility::isClicked_2D(const Collider2D* collider2D) { return TapTest(collider2D, ~0); }

bool Utility::isClicked_2Dlayer(const Collider2D* collider2D, int layer) { return TapTest(collider2D, layer); }

TouchPhase Utility::getTouched_Phase2D(int touchedIndex) {
    const Input& input = Engine::Current().input;
    // The range check runs before GetTouch, so a negative or too large index never reaches it.
    touchPhase = touchedIndex >= 0 && touchedIndex < input.touchCount() ? input.GetTouch(touchedIndex).phase
                                                                        : TouchPhase::Canceled;
    return touchPhase;
}

bool Utility::isTouched() { return Engine::Current().input.touchCount() == 1; }

// Without a single touch or a main camera this returns the last stored point, which may come from
// an earlier touch; isTouched tells whether there is one now.
Vector2 Utility::getPositionVector2() {
    const Input& input = Engine::Current().input;
    if (input.touchCount() == 1)
        if (const std::optional<Vector2> point = ScreenToWorld2D(input.GetTouch(0).position))
            vector2D_getPositonVector2 = *point;
    return vector2D_getPositonVector2;
}

// Extents are half-sizes: position (2, 3) with extents (1, 0.5) searches from (1, 2.5) to (3,
// 3.5). The query uses the collider's own engine, not Engine::Current().
Collider2D* Utility::getCollider2DFromOverlapArea(const Collider2D& pCollider2D, int layerToDetect) {
    const Vector3 p = pCollider2D.transform().position();
    const Vector2 e = pCollider2D.bounds().extents;
    return Physics2D::OverlapArea(pCollider2D.engine(), {p.x - e.x, p.y - e.y}, {p.x + e.x, p.y + e.y}, layerToDetect);
}

Vector2 Utility::getDeltaPositionVector2() {
    const Input& input = Engine::Current().input;
    return input.touchCount() == 1 ? input.GetTouch(0).deltaPosition : Vector2{};
}

}  // namespace squish
