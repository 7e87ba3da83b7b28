// The 3-D physics system: contact begins (frame step 4) and pointer notifications on colliders
// (frame step 3).
#include <algorithm>
#include <cstring>

#include "platform/core/camera.h"
#include "platform/physics/physics3d.h"

namespace squish {

void Physics3DSystem::Add(Collider& collider) {
    if (std::find(colliders_.begin(), colliders_.end(), &collider) != colliders_.end()) return;
    colliders_.push_back(&collider);
    // Pushed together with colliders_ so that one index serves both vectors; every change to one
    // must be made to the other.
    tracked_.push_back({&collider, Matrix4x4{}, true});
}

void Physics3DSystem::Forget(Component& component) {
    auto* collider = dynamic_cast<Collider*>(&component);
    if (!collider) return;
    const auto it = std::find(colliders_.begin(), colliders_.end(), collider);
    if (it == colliders_.end()) return;
    // The index is taken before the erase, which invalidates the iterator.
    const auto index = it - colliders_.begin();
    colliders_.erase(it);
    tracked_.erase(tracked_.begin() + index);
    // Pairs hold raw pointers, so they must go with the collider; otherwise a later one at the
    // same address would inherit its overlaps.
    std::erase_if(overlapping_, [&](const Pair& p) { return p.a == collider || p.b == collider; });
    collider->registered_ = false;
}

bool Physics3DSystem::Overlapping(const Collider* a, const Collider* b) const {
    // Pairs have no order: (a, b) and (b, a) are the same overlap.
    for (const Pair& p : overlapping_)
        if ((p.a == a && p.b == b) || (p.a == b && p.b == a)) return true;
    return false;
}

void Physics3DSystem::SetOverlapping(const Collider* a, const Collider* b, bool overlapping) {
    if (overlapping) {
        // Adds without looking for a duplicate; ContactStep calls this only when the pair's state
        // has changed.
        overlapping_.push_back({a, b});
        return;
    }
    std::erase_if(overlapping_, [&](const Pair& p) { return (p.a == a && p.b == b) || (p.a == b && p.b == a); });
}

void Physics3DSystem::ContactStep(Engine&) {
    // The count is fixed for the whole walk, and the scratch vectors share their index with
    // colliders_.
    const size_t n = colliders_.size();
    live_.assign(n, 0);
    moved_.assign(n, 0);
    shapes_.resize(n);
    for (size_t i = 0; i < n; ++i) {
        Collider* c = colliders_[i];
        Tracked& t = tracked_[i];
        if (!c->isActiveAndEnabled()) {
            // Gone from the world: forget its overlaps; when it comes back it starts afresh.
            if (!t.fresh) std::erase_if(overlapping_, [&](const Pair& p) { return p.a == c || p.b == c; });
            t.fresh = true;
            continue;
        }
        live_[i] = 1;
        const Matrix4x4 m = c->transform().localToWorldMatrix();
        // A fresh collider has no earlier matrix to compare with, so it never counts as moved;
        // freshPair gets its pairs tested instead. The comparison is by bytes, so the slightest
        // change counts.
        moved_[i] = !t.fresh && std::memcmp(m.m, t.lastMatrix.m, sizeof m.m) != 0;
        t.lastMatrix = m;
        // Filled only for live colliders; other slots may hold a shape from an earlier step and
        // must not be read.
        shapes_[i] = c->WorldShape();
    }
    begins_.clear();
    for (size_t i = 0; i < n; ++i) {
        if (!live_[i]) continue;
        // Starting at i + 1 visits each pair once and never pairs a collider with itself.
        for (size_t j = i + 1; j < n; ++j) {
            if (!live_[j]) continue;
            const bool freshPair = tracked_[i].fresh || tracked_[j].fresh;
            // Nothing moved: the pair's state cannot have changed.
            if (!freshPair && !moved_[i] && !moved_[j]) continue;
            Vector3 point, normal;
            const bool now = Physics::Overlap(shapes_[i], shapes_[j], point, normal);
            const bool before = Overlapping(colliders_[i], colliders_[j]);
            // Only a change goes further. A pair that meets is recorded and queued, is skipped
            // here while it stays together, and is removed silently when it parts. A fresh pair is
            // recorded but not queued.
            if (now == before) continue;
            SetOverlapping(colliders_[i], colliders_[j], now);
            if (now && !freshPair) begins_.push_back({colliders_[i], colliders_[j], point, normal});
        }
    }
    // Cleared only after all pairs are done: clearing inside the walk would make a new collider's
    // remaining overlaps look like contacts that had just begun.
    for (size_t i = 0; i < n; ++i)
        if (live_[i]) tracked_[i].fresh = false;
    // Reports after the walk: a handler may add colliders or move objects.
    for (size_t k = 0; k < begins_.size(); ++k) {
        const Begin b = begins_[k];
        Report(*b.a, *b.b, b.point, b.normal);
        // The second object sees the contact from its own side, so the normal is flipped to point
        // from the other collider towards it.
        Report(*b.b, *b.a, b.point, -b.normal);
    }
    begins_.clear();
}

// Refills one shared Collision, which keeps the capacity of its contacts. The next report
// overwrites it, so a handler must copy what it wants to keep. Unlike Send, this also calls
// disabled components.
void Physics3DSystem::Report(Collider& self, Collider& other, Vector3 point, Vector3 normal) {
    collision_.other = &other.gameObject();
    collision_.collider = &other;
    collision_.contacts.resize(1);
    collision_.contacts[0] = {point, normal, &self, &other};
    GameObject& object = self.gameObject();
    // By index: a handler may add components to its object.
    for (size_t i = 0; i < object.components().size(); ++i) object.components()[i]->OnCollisionEnter(collision_);
}

void Physics3DSystem::Send(GameObject& object, void (Component::*notification)()) {
    if (!object.activeInHierarchy()) return;
    for (size_t i = 0; i < object.components().size(); ++i) {
        Component* c = object.components()[i].get();
        if (c->enabled()) (c->*notification)();
    }
}

void Physics3DSystem::PointerStep(Engine& engine) {
    GameObject* under = nullptr;
    if (Camera* camera = Camera::main()) {
        const Ray ray = camera->ScreenPointToRay(engine.input.mousePosition());
        // pointerHit_ is read only after a hit, since a miss may leave it with older contents.
        if (Physics::Raycast(engine, ray, pointerHit_)) under = &pointerHit_.collider->gameObject();
    }
    GameObject* before = hovered_.get();
    if (under != before) {
        // Updated before exit and enter go out, so handlers already find the new object in
        // hovered().
        hovered_ = under;
        if (before) Send(*before, &Component::OnMouseExit);
        if (under) Send(*under, &Component::OnMouseEnter);
    }
    const Input& input = engine.input;
    if (input.GetMouseButtonDown(0)) {
        pressed_ = under;
        if (under) Send(*under, &Component::OnMouseDown);
    } else if (input.GetMouseButton(0)) {
        if (GameObject* held = pressed_.get()) Send(*held, &Component::OnMouseDrag);
    } else if (GameObject* held = pressed_.get()) {
        // Cleared before the notification, so one press yields at most one release.
        pressed_ = nullptr;
        Send(*held, &Component::OnMouseUp);
    }
}

}  // namespace squish
