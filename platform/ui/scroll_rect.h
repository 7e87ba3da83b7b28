// The scroll view: a viewport over a larger content that the pointer drags.
#pragma once

#include "platform/base/geometry.h"
#include "platform/base/math.h"
#include "platform/core/engine.h"
#include "platform/ui/event.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scrollbar.h"
#include "platform/ui/ui_behaviour.h"

namespace squish {

enum class MovementType { Unrestricted, Elastic, Clamped };

// A viewport over a larger content rectangle that the pointer drags. normalizedPosition is
// (0, 0) with the content's lower-left corner in the viewport's, (1, 1) with its upper right in
// the viewport's (vertical 1 = scrolled to the top).
class ScrollRect : public UiBehaviour {
public:
    Ref<RectTransform> content;
    Ref<RectTransform> viewport;  // none: this object's own rectangle
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;  // s to spring back (Elastic)
    bool inertia = true;
    float decelerationRate = 0.135f;  // fraction of the velocity left after 1 s
    Ref<Scrollbar> horizontalScrollbar;
    Ref<Scrollbar> verticalScrollbar;
    Event<Vector2> onValueChanged;  // normalizedPosition, whenever the content moves

    [[nodiscard]] Vector2 normalizedPosition() const;
    void SetNormalizedPosition(Vector2 position);
    [[nodiscard]] float horizontalNormalizedPosition() const { return normalizedPosition().x; }
    [[nodiscard]] float verticalNormalizedPosition() const { return normalizedPosition().y; }
    void SetHorizontalNormalizedPosition(float x);
    void SetVerticalNormalizedPosition(float y);
    [[nodiscard]] Vector2 velocity() const { return velocity_; }  // canvas units per s
    void StopMovement() { velocity_ = {}; }

    [[nodiscard]] bool HandlesDrag() const override { return true; }
    void OnBeginDrag(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void OnEndDrag(const PointerEventData& e) override;
    void Start() override;
    void LateUpdate() override;  // inertia, elastic return, scroll bars
    void OnDestroy() override;

private:
    [[nodiscard]] RectTransform* viewRect() const;
    // Content and viewport bounds in the viewport's local units; false without content.
    bool Bounds(Rect& view, Rect& contentBounds) const;
    // The move (viewport units) that brings the content back inside the view, were it first
    // moved by `delta`; zero when it is inside.
    [[nodiscard]] Vector2 Correction(Vector2 delta) const;
    void MoveContent(Vector2 delta);  // viewport units
    void Notify();
    void SyncScrollbars();
    void BindScrollbars();  // follows changes of horizontalScrollbar / verticalScrollbar
    void OnScrollbar(int axis, float value);

    bool dragging_ = false;
    Vector2 pointerStartLocal_;
    Vector2 contentStart_;
    Vector2 velocity_;
    Vector2 lastPosition_;  // content's lower-left corner in viewport units at the last step
    bool hasLastPosition_ = false;
    Vector2 lastViewSize_, lastContentSize_;  // viewport units, at the last late step
    Ref<Scrollbar> boundH_, boundV_;
    int hScrollListener_ = 0, vScrollListener_ = 0;
    bool updatingScrollbars_ = false;
};

}  // namespace squish
