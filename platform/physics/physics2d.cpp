/*
 * Keeps the engine's list of 2-D colliders, answers point and rectangle tests against it, and
 * turns the pointer into mouse notifications. Awake puts a collider in the list and OnDestroy
 * takes it out. Queries and the pointer step walk that list with the same filter (enabled, active,
 * layer) and keep the match with the highest creation order. The shape tests read the object's
 * world transform afresh on each call, so a moved object counts at once. The pointer step carries
 * the hovered and pressed objects over to its next call, which is how it tells enter, exit, drag
 * and release apart.
 */
#include "platform/physics/physics2d.h"

#include <algorithm>
#include <cmath>

#include "platform/core/camera.h"

namespace squish {

namespace {

// Counts up with each collider constructed and is never reset, so two colliders cannot tie when a
// query picks the latest.
std::uint64_t nextCreationOrder = 0;
constexpr int kPointerLayers = ~(1 << 2);  // every layer but 2, "ignore ray casts", as for 3-D colliders

constexpr float Dot2(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }

// Whether the projections of the two corner sets on `axis` are disjoint.
bool Separates(Vector2 axis, const Vector2 (&a)[4], const Vector2 (&b)[4]) {
    // Both ranges start at corner 0, hence the loop from 1. The axis need not have unit length,
    // because it stretches both projections by the same factor.
    float aMin = Dot2(axis, a[0]), aMax = aMin, bMin = Dot2(axis, b[0]), bMax = bMin;
    for (int i = 1; i < 4; ++i) {
        const float pa = Dot2(axis, a[i]), pb = Dot2(axis, b[i]);
        aMin = std::min(aMin, pa), aMax = std::max(aMax, pa);
        bMin = std::min(bMin, pb), bMax = std::max(bMax, pb);
    }
    // Strict comparison keeps touching shapes together: ranges 0..1 and 1..2 are not disjoint,
    // since 1 < 1 is false.
    return aMax < bMin || bMax < aMin;
}

bool InMask(const Collider2D& c, int layerMask) {
    // The range check must precede the shift, which is undefined for a negative count or one of 32
    // and more. With kPointerLayers, layer 2 finds a 0 bit and layer 3 a 1.
    const int layer = c.gameObject().layer;
    return layer >= 0 && layer < 32 && ((static_cast<unsigned>(layerMask) >> layer) & 1u) != 0;
}

template <class Test>
Collider2D* Query(Engine& engine, int layerMask, Test&& test) {
    const Physics2DWorld* world = engine.FindSystem<Physics2DWorld>();
    if (!world) return nullptr;
    Collider2D* best = nullptr;
    for (Collider2D* c : world->colliders()) {
        // The list is in order of registration, not creation, so the orders are compared instead
        // of taking the last match. A collider older than the best so far cannot win, and its
        // shape test is skipped.
        if (best && c->creationOrder() < best->creationOrder()) continue;
        if (!c->enabled() || !c->gameObject().activeInHierarchy() || !InMask(*c, layerMask)) continue;
        if (test(*c)) best = c;
    }
    return best;
}

}  // namespace

// =============================================================================================
// Collider2D
// =============================================================================================

Collider2D::Collider2D() : creationOrder_(nextCreationOrder++) {}

void Collider2D::Awake() { engine().GetSystem<Physics2DWorld>().Add(*this); }

void Collider2D::OnDestroy() {
    if (Physics2DWorld* world = engine().FindSystem<Physics2DWorld>()) world->Remove(*this);
}

Collider2D::Frame2D Collider2D::WorldFrame() const {
    const Matrix4x4 m = transform().localToWorldMatrix();
    // Columns 3, 0 and 1 of the matrix give origin, x axis and y axis; leaving out their z row
    // does the flattening. The axes keep the scale: an unrotated object scaled by 2 has axisX (2,
    // 0).
    return {{m.At(0, 3), m.At(1, 3)}, {m.At(0, 0), m.At(1, 0)}, {m.At(0, 1), m.At(1, 1)}};
}

// =============================================================================================
// BoxCollider2D
// =============================================================================================

Bounds2D BoxCollider2D::bounds() const {
    const Frame2D f = WorldFrame();
    const float hx = size.x * 0.5f, hy = size.y * 0.5f;
    // Each world extent sums what both half edges reach along it. A 2 x 2 box turned by 45 degrees
    // gives 0.707 + 0.707, about 1.414, both ways.
    const Vector2 extents{std::fabs(f.axisX.x) * hx + std::fabs(f.axisY.x) * hy,
                          std::fabs(f.axisX.y) * hx + std::fabs(f.axisY.y) * hy};
    return {f.Apply(offset), extents};
}

bool BoxCollider2D::OverlapPoint(Vector2 point) const {
    const Frame2D f = WorldFrame();
    const float det = f.axisX.x * f.axisY.y - f.axisY.x * f.axisX.y;
    if (det == 0.0f) return false;  // scaled to nothing
    // The point in the box's local frame (inverse of the 2 x 2 axes).
    const Vector2 d = point - f.origin;
    // Cramer's rule, which also holds for skewed axes. With axes (2, 0) and (0, 2), det is 4, and
    // d = (0.9, 0) gives lx = 1.8 / 4 = 0.45, inside a box of size 1.
    const float lx = (d.x * f.axisY.y - f.axisY.x * d.y) / det;
    const float ly = (f.axisX.x * d.y - d.x * f.axisX.y) / det;
    return std::fabs(lx - offset.x) <= std::fabs(size.x) * 0.5f && std::fabs(ly - offset.y) <= std::fabs(size.y) * 0.5f;
}

bool BoxCollider2D::OverlapArea(Vector2 min, Vector2 max) const {
    const Frame2D f = WorldFrame();
    const float hx = size.x * 0.5f, hy = size.y * 0.5f;
    // A negative size only reorders the corners, which does not matter to Separates as it takes
    // their minimum and maximum.
    const Vector2 box[4] = {f.Apply({offset.x - hx, offset.y - hy}), f.Apply({offset.x + hx, offset.y - hy}),
                            f.Apply({offset.x + hx, offset.y + hy}), f.Apply({offset.x - hx, offset.y + hy})};
    const Vector2 rect[4] = {{min.x, min.y}, {max.x, min.y}, {max.x, max.y}, {min.x, max.y}};
    // Separating axes of two convex quadrilaterals: the rectangle's axes and the box's edge normals.
    return !Separates({1.0f, 0.0f}, box, rect) && !Separates({0.0f, 1.0f}, box, rect) &&
           !Separates({-f.axisX.y, f.axisX.x}, box, rect) && !Separates({-f.axisY.y, f.axisY.x}, box, rect);
}

// =============================================================================================
// CircleCollider2D
// =============================================================================================

namespace {
// The z scale has no influence and signs are dropped: radius 0.5 under scale (2, -3, 1) becomes
// 1.5.
float WorldRadius(const Component& c, float radius) {
    const Vector3 s = c.transform().lossyScale();
    return std::fabs(radius) * std::max(std::fabs(s.x), std::fabs(s.y));
}
}  // namespace

Bounds2D CircleCollider2D::bounds() const {
    const float r = WorldRadius(*this, radius);
    return {WorldFrame().Apply(offset), {r, r}};
}

bool CircleCollider2D::OverlapPoint(Vector2 point) const {
    const float r = WorldRadius(*this, radius);
    const Vector2 d = point - WorldFrame().Apply(offset);
    return Dot2(d, d) <= r * r;
}

bool CircleCollider2D::OverlapArea(Vector2 min, Vector2 max) const {
    const float r = WorldRadius(*this, radius);
    const Vector2 c = WorldFrame().Apply(offset);
    // std::clamp requires min <= max on both axes, so callers must pass ordered corners, as
    // Physics2D::OverlapArea does. A centre inside the rectangle is its own nearest point, so the
    // distance is 0.
    const Vector2 nearest{std::clamp(c.x, min.x, max.x), std::clamp(c.y, min.y, max.y)};
    const Vector2 d = c - nearest;
    return Dot2(d, d) <= r * r;
}

// =============================================================================================
// World and queries
// =============================================================================================

void Physics2DWorld::Add(Collider2D& collider) {
    if (std::find(colliders_.begin(), colliders_.end(), &collider) == colliders_.end()) colliders_.push_back(&collider);
}

// Compares addresses only, so a component that is not in the list, or not a 2-D collider at all,
// changes nothing.
void Physics2DWorld::Remove(const Component& collider) { std::erase(colliders_, &collider); }

namespace {

void Send(GameObject& object, void (Component::*notification)()) {
    if (!object.activeInHierarchy()) return;
    // By index: a notification may add a component to the object.
    for (size_t i = 0; i < object.components().size(); ++i) {
        Component* c = object.components()[i].get();
        // Enabled is read just before each call, so a component switched off by an earlier handler
        // is passed over.
        if (c->enabled()) (c->*notification)();
    }
}

}  // namespace

void Physics2DWorld::PointerStep(Engine& engine) {
    GameObject* under = nullptr;
    // Without a main camera nothing is under the pointer, so a hovered object still gets its exit
    // and a held one its drag or release.
    if (Camera* camera = Camera::main()) {
        const Ray ray = camera->ScreenPointToRay(engine.input.mousePosition());
        Collider2D* best = nullptr;
        for (Collider2D* c : colliders_) {
            if (best && c->creationOrder() < best->creationOrder()) continue;
            if (!c->enabled() || !c->gameObject().activeInHierarchy() || !InMask(*c, kPointerLayers)) continue;
            // Where the ray meets the collider's plane; a ray along the plane or away from it misses.
            const float planeZ = c->transform().position().z;
            if (ray.direction.z == 0.0f) continue;
            // For a plane at z = 0 and a ray from z = -10, direction z 1 gives 10, a hit ahead;
            // direction z -1 gives -10, behind the origin. The check above keeps the divisor from
            // being 0.
            const float distance = (planeZ - ray.origin.z) / ray.direction.z;
            if (distance < 0.0f) continue;
            const Vector3 at = ray.GetPoint(distance);
            // Creation order decides, not distance: a newer collider wins even when its plane lies
            // farther along the ray.
            if (c->OverlapPoint({at.x, at.y})) best = c;
        }
        if (best) under = &best->gameObject();
    }
    GameObject* before = hovered_.get();
    if (under != before) {
        // Stored before the notifications, so a handler that asks hovered() already sees the new
        // object.
        hovered_ = under;
        if (before) Send(*before, &Component::OnMouseExit);
        if (under) Send(*under, &Component::OnMouseEnter);
    }
    const Input& input = engine.input;
    // The press is tested first, so its frame sends no drag. A press over nothing stores null, and
    // sliding onto a collider with the button held then sends neither drag nor release.
    if (input.GetMouseButtonDown(0)) {
        pressed_ = under;
        if (under) Send(*under, &Component::OnMouseDown);
    } else if (input.GetMouseButton(0)) {
        if (GameObject* held = pressed_.get()) Send(*held, &Component::OnMouseDrag);
    } else if (GameObject* held = pressed_.get()) {
        pressed_ = nullptr;
        Send(*held, &Component::OnMouseUp);
    }
}

Collider2D* Physics2D::OverlapPoint(Engine& engine, Vector2 point, int layerMask) {
    return Query(engine, layerMask, [&](const Collider2D& c) { return c.OverlapPoint(point); });
}

Collider2D* Physics2D::OverlapArea(Engine& engine, Vector2 a, Vector2 b, int layerMask) {
    // Any two opposite corners will do: (3, 1) and (0, 2) become min (0, 1) and max (3, 2).
    const Vector2 min{std::min(a.x, b.x), std::min(a.y, b.y)};
    const Vector2 max{std::max(a.x, b.x), std::max(a.y, b.y)};
    return Query(engine, layerMask, [&](const Collider2D& c) { return c.OverlapArea(min, max); });
}

}  // namespace squish
