// 3-D colliders, ray casts, contact notifications and pointer notifications on colliders.
//
// There are no rigid bodies: objects move only because the game moves their transforms.
// - Ray casts test every enabled collider on an object active in the hierarchy whose layer is in
//   the mask ((1 << layer) & layerMask). A ray that starts inside a box or sphere does not hit it;
//   mesh colliders are two-sided. One hit per collider (its nearest).
// - Contacts (frame step 4): a pair of colliders of which at least one moved since the last frame
//   (its world matrix changed) and that overlap now but did not at the last check reports
//   OnCollisionEnter once to every component of both objects. Nothing is reported while the pair
//   stays overlapped or when it separates. Pairs that already overlap when a collider first
//   appears (or is re-enabled) are taken as they are, without a report. Shapes: spheres, and
//   boxes as oriented boxes (separating axes); a mesh collider counts as the oriented box of its
//   mesh's rest bounds.
// - Pointer (frame step 3): the main camera's ray through the pointer position picks the nearest
//   collider (default layers). First OnMouseExit / OnMouseEnter when the object under the
//   pointer changed; then OnMouseDown on the
//   frame mouse button 0 goes down over a collider; OnMouseDrag on every later frame while the
//   button stays held, to the object it went down on (also when the pointer has left it);
//   OnMouseUp to that object on the frame the button is released. Sent to every enabled
//   component of the collider's object.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/base/geometry.h"
#include "platform/base/math.h"
#include "platform/core/engine.h"
#include "platform/mesh/mesh.h"

namespace squish {

class Collider;

struct RaycastHit {
    Vector3 point;          // world
    Vector3 normal;         // world, unit, facing the ray's origin side
    float distance = 0.0f;  // from the ray's origin, world units
    Collider* collider = nullptr;
    Vector2 textureCoord;            // mesh colliders: uv interpolated at the hit; (0, 0) for other shapes
    Transform* transform = nullptr;  // the collider's transform
    int triangleIndex = -1;          // mesh colliders: index of the triangle hit
};

struct ContactPoint {
    Vector3 point;   // world, between the two surfaces
    Vector3 normal;  // world, unit, from the other collider towards this one
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

// What one object's components receive in OnCollisionEnter.
struct Collision {
    GameObject* other = nullptr;         // the other object
    Collider* collider = nullptr;        // the other object's collider
    std::vector<ContactPoint> contacts;  // at least one
    [[nodiscard]] const ContactPoint& GetContact(int index) const { return contacts.at(static_cast<size_t>(index)); }
    [[nodiscard]] int contactCount() const { return static_cast<int>(contacts.size()); }
};

// World shape used for overlap tests.
struct ColliderShape {
    enum class Kind { Sphere, Box } kind = Kind::Box;
    Vector3 center;       // world
    Vector3 axes[3];      // box: unit world axes
    Vector3 halfExtents;  // box: half size along each axis
    float radius = 0.0f;  // sphere
};

class Collider : public Component {
public:
    Collider() = default;
    ~Collider() override;
    bool isTrigger = false;  // kept for scene data; triggers still report contacts here

    // The object this collider belongs to.
    [[nodiscard]] GameObject* attachedObject() const { return &gameObject(); }
    // Nearest hit of a world ray within maxDistance; fills every field of `hit`.
    [[nodiscard]] virtual bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const = 0;
    // World axis-aligned box around the collider.
    [[nodiscard]] virtual Bounds bounds() const = 0;
    [[nodiscard]] virtual ColliderShape WorldShape() const = 0;

    void Awake() override;
    void OnEnable() override;

protected:
    // Joins its engine's Physics3DSystem (once; the system is created on first use).
    void Register();

private:
    friend class Physics3DSystem;
    bool registered_ = false;
};

// A box around `center` with edge lengths `size`, in the object's local frame (scaled with it).
class BoxCollider : public Collider {
public:
    Vector3 center;
    Vector3 size = Vector3::One();
    [[nodiscard]] bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const override;
    [[nodiscard]] Bounds bounds() const override;
    [[nodiscard]] ColliderShape WorldShape() const override;
};

// A sphere around `center` (local); its world radius is `radius` times the largest absolute
// component of the object's scale, so it stays a sphere.
class SphereCollider : public Collider {
public:
    Vector3 center;
    float radius = 0.5f;
    [[nodiscard]] bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const override;
    [[nodiscard]] Bounds bounds() const override;
    [[nodiscard]] ColliderShape WorldShape() const override;
};

// Collides with the rest shape of a mesh: positions, triangles and uv are copied when the mesh is
// assigned and a bounding-volume hierarchy is built once; deforming the mesh later changes
// nothing here. Without an assignment it takes the object's MeshFilter mesh at creation.
class MeshCollider : public Collider {
public:
    MeshCollider();
    ~MeshCollider() override;

    void SetSharedMesh(std::shared_ptr<Mesh> mesh);
    [[nodiscard]] const std::shared_ptr<Mesh>& sharedMesh() const { return sharedMesh_; }

    [[nodiscard]] bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const override;
    [[nodiscard]] Bounds bounds() const override;
    [[nodiscard]] ColliderShape WorldShape() const override;
    void Awake() override;

    // The rest shape's local bounds.
    [[nodiscard]] const Bounds& localBounds() const;

    // Trees built so far in the process: colliders on one unchanged mesh share one tree.
    [[nodiscard]] static int treesBuilt();

private:
    struct Tree;
    [[nodiscard]] static std::shared_ptr<const Tree> TreeFor(const std::shared_ptr<Mesh>& mesh);
    std::shared_ptr<Mesh> sharedMesh_;
    std::shared_ptr<const Tree> tree_;
};

namespace Physics {
inline constexpr int IgnoreRaycastLayer = 2;
inline constexpr int DefaultRaycastLayers = ~(1 << IgnoreRaycastLayer);
inline constexpr int AllLayers = ~0;

// Nearest hit along `ray` within maxDistance.
bool Raycast(Engine& engine, const Ray& ray, RaycastHit& hit, float maxDistance = kInfinity,
             int layerMask = DefaultRaycastLayers);
bool Raycast(Engine& engine, const Ray& ray, float maxDistance = kInfinity, int layerMask = DefaultRaycastLayers);
// Every hit (one per collider), nearest first. `out` is cleared and refilled; its capacity is
// reused, so a warm vector is not reallocated. Returns the count.
int RaycastAll(Engine& engine, const Ray& ray, std::vector<RaycastHit>& out, float maxDistance = kInfinity,
               int layerMask = DefaultRaycastLayers);
// Whether two world shapes overlap; on overlap gives a contact point and the normal pointing
// from b towards a.
bool Overlap(const ColliderShape& a, const ColliderShape& b, Vector3& point, Vector3& normal);
// The oriented box of a local box (centre, half size) under a world matrix (its scale included).
[[nodiscard]] ColliderShape OrientedBox(const Matrix4x4& localToWorld, Vector3 localCenter, Vector3 localHalf);
// World axis-aligned box around a shape.
[[nodiscard]] Bounds ShapeBounds(const ColliderShape& shape);
}  // namespace Physics

// The engine system behind the above (created by the first collider that registers).
class Physics3DSystem : public EngineSystem {
public:
    void PointerStep(Engine& engine) override;
    void ContactStep(Engine& engine) override;
    void Forget(Component& component) override;

    void Add(Collider& collider);
    [[nodiscard]] const std::vector<Collider*>& colliders() const { return colliders_; }
    // The object whose collider was under the pointer at the last pointer step (none: nothing).
    [[nodiscard]] GameObject* hovered() const { return hovered_.get(); }

private:
    struct Tracked {
        Collider* collider = nullptr;
        Matrix4x4 lastMatrix;
        bool fresh = true;  // not yet checked: take its overlaps without reporting them
    };
    struct Pair {
        const Collider* a = nullptr;
        const Collider* b = nullptr;
    };
    struct Begin {
        Collider* a = nullptr;
        Collider* b = nullptr;
        Vector3 point;
        Vector3 normal;  // from b towards a
    };
    bool Overlapping(const Collider* a, const Collider* b) const;
    void SetOverlapping(const Collider* a, const Collider* b, bool overlapping);
    void Report(Collider& self, Collider& other, Vector3 point, Vector3 normal);
    static void Send(GameObject& object, void (Component::*notification)());

    std::vector<Collider*> colliders_;  // registration order
    std::vector<Tracked> tracked_;      // parallel to colliders_
    std::vector<Pair> overlapping_;
    std::vector<Begin> begins_;        // scratch of one contact step
    std::vector<unsigned char> live_;  // scratch: collider takes part this step
    std::vector<unsigned char> moved_;
    std::vector<ColliderShape> shapes_;
    Collision collision_;  // reused for every report
    Ref<GameObject> hovered_;
    Ref<GameObject> pressed_;  // the object mouse button 0 went down on
    RaycastHit pointerHit_;
};

}  // namespace squish
