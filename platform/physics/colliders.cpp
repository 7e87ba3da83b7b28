// Box and sphere colliders, the collider base, and the ray-cast queries over all colliders.
#include <algorithm>
#include <cmath>

#include "platform/physics/physics3d.h"

namespace squish {

namespace {

// World normal of a local-frame normal: the inverse transpose of localToWorld, which is the
// transpose of worldToLocal.
Vector3 NormalToWorld(const Matrix4x4& worldToLocal, Vector3 n) {
    const Matrix4x4& m = worldToLocal;
    // Reading down the columns of worldToLocal applies its transpose, and the fourth column is
    // left out because a normal has no position. Scale changes the length, hence the normalising:
    // with an x scale of 2, At(0, 0) is 0.5, so (1, 0, 0) becomes (0.5, 0, 0) and then (1, 0, 0)
    // again.
    return Vector3{m.At(0, 0) * n.x + m.At(1, 0) * n.y + m.At(2, 0) * n.z,
                   m.At(0, 1) * n.x + m.At(1, 1) * n.y + m.At(2, 1) * n.z,
                   m.At(0, 2) * n.x + m.At(1, 2) * n.y + m.At(2, 2) * n.z}
        .Normalized();
}

float MaxAbs(Vector3 v) { return std::max({std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}); }

// Enabled state and layer are read at query time, so a registered collider can be switched off
// without leaving the list. Layer 3 gives bit 8, which passes a mask of 12 but not 4; the shift
// needs a layer from 0 to 31.
bool Eligible(const Collider& c, int layerMask) {
    return c.isActiveAndEnabled() && ((1 << c.gameObject().layer) & layerMask) != 0;
}

}  // namespace

// The matrix's columns are the world axes with their scale.
ColliderShape Physics::OrientedBox(const Matrix4x4& localToWorld, Vector3 localCenter, Vector3 localHalf) {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Box;
    s.center = localToWorld.MultiplyPoint3x4(localCenter);
    for (int i = 0; i < 3; ++i) {
        Vector3 column{localToWorld.At(0, i), localToWorld.At(1, i), localToWorld.At(2, i)};
        const float length = column.Magnitude();
        // A column scaled to zero has no direction, so the axis stays zero instead of dividing by
        // zero; its half extent becomes zero as well.
        s.axes[i] = length > 0.0f ? column / length : Vector3{};
        // Extents stay non-negative even for a negative size. A local half of 0.5 on a column of
        // length 3 gives 1.5.
        s.halfExtents[i] = std::fabs(localHalf[i]) * length;
    }
    return s;
}

Bounds Physics::ShapeBounds(const ColliderShape& s) {
    if (s.kind == ColliderShape::Kind::Sphere) return {s.center, Vector3{s.radius, s.radius, s.radius}};
    Vector3 e;
    // The reach along world axis j is the sum of what each box axis contributes to it. A box with
    // half extents of 1 turned 45 degrees about z reaches 0.707 + 0.707 = 1.414 along x.
    for (int j = 0; j < 3; ++j)
        e[j] = std::fabs(s.axes[0][j]) * s.halfExtents.x + std::fabs(s.axes[1][j]) * s.halfExtents.y +
               std::fabs(s.axes[2][j]) * s.halfExtents.z;
    return {s.center, e};
}

// =============================================================================================
// Collider base
// =============================================================================================

Collider::~Collider() = default;

// Awake() and OnEnable() both come here; whichever runs first adds the collider, and the flag
// stops a second entry, which would make RaycastAll() report it twice.
void Collider::Register() {
    if (registered_) return;
    registered_ = true;
    engine().GetSystem<Physics3DSystem>().Add(*this);
}

void Collider::Awake() { Register(); }
void Collider::OnEnable() { Register(); }

// =============================================================================================
// Box
// =============================================================================================

bool BoxCollider::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const {
    const Matrix4x4 toLocal = transform().worldToLocalMatrix();
    // The local direction is deliberately not normalised: under a scale of 2 a unit direction
    // becomes 0.5 long, so t still counts world units and can be compared with maxDistance.
    const Ray local{toLocal.MultiplyPoint3x4(ray.origin), toLocal.MultiplyVector(ray.direction)};
    // A negative size would swap the two corners passed to the box test; the absolute value keeps
    // center - half the lower one.
    const Vector3 half{std::fabs(size.x) * 0.5f, std::fabs(size.y) * 0.5f, std::fabs(size.z) * 0.5f};
    float t = 0.0f, sign = 0.0f;
    int axis = 0;
    if (!IntersectRayBox(local, center - half, center + half, maxDistance, t, axis, sign)) return false;
    Vector3 n;
    n[axis] = sign;
    hit.point = ray.GetPoint(t);
    hit.normal = NormalToWorld(toLocal, n);
    hit.distance = t;
    hit.collider = const_cast<BoxCollider*>(this);
    // The queries reuse one RaycastHit across colliders, so fields without meaning here must be
    // reset, or a mesh hit's values would remain.
    hit.textureCoord = {};
    hit.transform = &transform();
    hit.triangleIndex = -1;
    return true;
}

ColliderShape BoxCollider::WorldShape() const {
    return Physics::OrientedBox(transform().localToWorldMatrix(), center, size * 0.5f);
}

Bounds BoxCollider::bounds() const { return Physics::ShapeBounds(WorldShape()); }

// =============================================================================================
// Sphere
// =============================================================================================

ColliderShape SphereCollider::WorldShape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Sphere;
    s.center = transform().TransformPoint(center);
    // The largest scale component keeps the shape a sphere under uneven scale: radius 0.5 with
    // scale (1, 3, 2) gives 1.5.
    s.radius = std::fabs(radius) * MaxAbs(transform().lossyScale());
    return s;
}

bool SphereCollider::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const {
    // Unlike the box, the sphere is tested in world space, so the ray needs no transform.
    const ColliderShape s = WorldShape();
    float t = 0.0f;
    if (!IntersectRaySphere(ray, s.center, s.radius, maxDistance, t)) return false;
    hit.point = ray.GetPoint(t);
    hit.normal = (hit.point - s.center).Normalized();
    hit.distance = t;
    hit.collider = const_cast<SphereCollider*>(this);
    hit.textureCoord = {};
    hit.transform = &transform();
    hit.triangleIndex = -1;
    return true;
}

Bounds SphereCollider::bounds() const { return Physics::ShapeBounds(WorldShape()); }

// =============================================================================================
// Queries
// =============================================================================================

namespace Physics {

bool Raycast(Engine& engine, const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask) {
    const Physics3DSystem* system = engine.FindSystem<Physics3DSystem>();
    if (!system) return false;
    // Unit length makes t a world distance: with direction (0, 0, 5), a hit 10 units away would
    // otherwise report 2.
    const Ray unit{ray.origin, ray.direction.Normalized()};
    bool any = false;
    float best = maxDistance;
    RaycastHit candidate;
    for (Collider* c : system->colliders()) {
        if (!Eligible(*c, layerMask)) continue;
        // Passing the shrinking best lets later colliders reject farther hits early. The first hit
        // is accepted even at exactly maxDistance; after that only a strictly nearer one wins, so
        // ties keep the earlier collider. On a miss the caller's hit is left untouched.
        if (c->Raycast(unit, candidate, best) && (!any || candidate.distance < best)) {
            hit = candidate;
            best = candidate.distance;
            any = true;
        }
    }
    return any;
}

bool Raycast(Engine& engine, const Ray& ray, float maxDistance, int layerMask) {
    RaycastHit hit;
    return Raycast(engine, ray, hit, maxDistance, layerMask);
}

int RaycastAll(Engine& engine, const Ray& ray, std::vector<RaycastHit>& out, float maxDistance, int layerMask) {
    // Cleared before the early return, so old hits don't survive when there is no physics system.
    out.clear();
    const Physics3DSystem* system = engine.FindSystem<Physics3DSystem>();
    if (!system) return 0;
    const Ray unit{ray.origin, ray.direction.Normalized()};
    // Here the limit stays at maxDistance for every collider, since farther hits are wanted too;
    // each collider adds at most one hit.
    RaycastHit candidate;
    for (Collider* c : system->colliders())
        if (Eligible(*c, layerMask) && c->Raycast(unit, candidate, maxDistance)) out.push_back(candidate);
    // Few hits: an insertion sort keeps equal distances in registration order.
    for (size_t i = 1; i < out.size(); ++i)
        for (size_t j = i; j > 0 && out[j].distance < out[j - 1].distance; --j) std::swap(out[j], out[j - 1]);
    return static_cast<int>(out.size());
}

}  // namespace Physics

}  // namespace squish
