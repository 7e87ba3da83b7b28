// 2-D colliders (box, circle) and the point and rectangle queries of the menus and toys.
//
// A 2-D collider lives in the plane z = 0 of its object's world transform: the transform's
// position, scale and rotation about z place it (a rotation about x or y flattens it onto that
// plane). Queries see only enabled colliders on objects active in the hierarchy, in the layers
// of the mask. Where several colliders match, the query returns the most recently created one
// (the collider added last lies on top, the way later menu objects are drawn over earlier ones).
// Queries allocate nothing.
//
// Pointer (frame step 3, beside the 3-D colliders' own): the main camera's ray through the pointer
// position meets each collider's plane (z of its object's world position); the collider that
// holds that point, chosen as the queries choose, is under the pointer. Its object hears
// OnMouseExit / OnMouseEnter when the object under the pointer changed, OnMouseDown on the frame
// mouse button 0 goes down over it, OnMouseDrag on later frames while the button stays held (to
// the object it went down on) and OnMouseUp on release: the same notifications, in the same
// order, as a 3-D collider's (physics3d.h). On a touch screen the first finger is the pointer, so
// a finger that touches or slides onto a collider enters it. An object with a 2-D and a 3-D
// collider hears both.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/base/math.h"
#include "platform/core/engine.h"

namespace squish {

// An axis-aligned rectangle in world units.
struct Bounds2D {
    Vector2 center;
    Vector2 extents;  // half the size

    [[nodiscard]] constexpr Vector2 min() const { return center - extents; }
    [[nodiscard]] constexpr Vector2 max() const { return center + extents; }
    [[nodiscard]] constexpr Vector2 size() const { return extents * 2.0f; }
};

class Collider2D : public Component {
public:
    Vector2 offset;  // local units from the object's origin; default (0, 0)

    // The world rectangle that holds the collider.
    [[nodiscard]] virtual Bounds2D bounds() const = 0;
    // Whether the world point lies in the collider (edges included).
    [[nodiscard]] virtual bool OverlapPoint(Vector2 point) const = 0;
    // Whether the collider touches the world rectangle with corners `min` and `max`.
    [[nodiscard]] virtual bool OverlapArea(Vector2 min, Vector2 max) const = 0;

    // Order of creation across the process; later colliders win a query.
    [[nodiscard]] std::uint64_t creationOrder() const { return creationOrder_; }

    void Awake() override;      // registers with the engine's 2-D physics
    void OnDestroy() override;  // and leaves it

protected:
    Collider2D();

    // The object's world transform on the plane z = 0: world = origin + axisX * x + axisY * y.
    struct Frame2D {
        Vector2 origin;
        Vector2 axisX;
        Vector2 axisY;
        [[nodiscard]] constexpr Vector2 Apply(Vector2 local) const {
            return origin + axisX * local.x + axisY * local.y;
        }
    };
    [[nodiscard]] Frame2D WorldFrame() const;

private:
    std::uint64_t creationOrder_;
};

class BoxCollider2D final : public Collider2D {
public:
    Vector2 size{1.0f, 1.0f};  // local units; default 1 x 1

    [[nodiscard]] Bounds2D bounds() const override;
    [[nodiscard]] bool OverlapPoint(Vector2 point) const override;
    [[nodiscard]] bool OverlapArea(Vector2 min, Vector2 max) const override;
};

class CircleCollider2D final : public Collider2D {
public:
    // Local units; default 0.5. The world radius uses the larger of the x and y scales.
    float radius = 0.5f;

    [[nodiscard]] Bounds2D bounds() const override;
    [[nodiscard]] bool OverlapPoint(Vector2 point) const override;
    [[nodiscard]] bool OverlapArea(Vector2 min, Vector2 max) const override;
};

// The engine's registry of live 2-D colliders (an engine system, created with the first one).
class Physics2DWorld final : public EngineSystem {
public:
    void Add(Collider2D& collider);
    void Remove(const Component& collider);
    void Forget(Component& component) override { Remove(component); }
    void PointerStep(Engine& engine) override;
    [[nodiscard]] const std::vector<Collider2D*>& colliders() const { return colliders_; }
    // The object whose 2-D collider was under the pointer at the last pointer step (none: nothing).
    [[nodiscard]] GameObject* hovered() const { return hovered_.get(); }

private:
    std::vector<Collider2D*> colliders_;
    Ref<GameObject> hovered_;
    Ref<GameObject> pressed_;  // the object mouse button 0 went down on
};

class Physics2D {
public:
    // The collider at the world point, or nullptr.
    [[nodiscard]] static Collider2D* OverlapPoint(Engine& engine, Vector2 point, int layerMask = ~0);
    // The collider touching the world rectangle with opposite corners `a` and `b`, or nullptr.
    [[nodiscard]] static Collider2D* OverlapArea(Engine& engine, Vector2 a, Vector2 b, int layerMask = ~0);
};

}  // namespace squish
