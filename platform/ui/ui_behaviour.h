// The base of everything on a canvas, and the pointer data its handlers receive.
#pragma once

#include "platform/base/math.h"
#include "platform/core/engine.h"
#include "platform/ui/rect_transform.h"

namespace squish {

// Pointer data handed to the handlers.
struct PointerEventData {
    int pointerId = -1;     // -1 the mouse, else the touch's fingerId
    Vector2 position;       // px now
    Vector2 delta;          // px since the last frame
    Vector2 pressPosition;  // px where it went down
};

// Base of everything that lives on a canvas. Game components derive from it to receive the
// pointer on their element: override HandlesPress (and the handlers) or HandlesDrag.
// Its creation step gives the object a RectTransform when it has none (an override of Awake
// calls UiBehaviour::Awake first).
class UiBehaviour : public Component {
public:
    SQUISH_COMPONENT_KIND(UiBehaviour, Component, kind::kUiBehaviour);
    void Awake() override { RectTransform::Of(gameObject()); }

    [[nodiscard]] virtual bool HandlesPress() const { return false; }
    [[nodiscard]] virtual bool HandlesDrag() const { return false; }
    // Press: down on the element, up anywhere; click: up over the element the press went to,
    // unless a drag of another element took the pointer over meanwhile.
    virtual void OnPointerDown(const PointerEventData&) {}
    virtual void OnPointerUp(const PointerEventData&) {}
    virtual void OnPointerClick(const PointerEventData&) {}
    // Drag: begins at the press (sliders) or once the pointer moved kDragThreshold px; a drag
    // that waited for the threshold should measure from pressPosition so it loses no movement.
    virtual void OnBeginDrag(const PointerEventData&) {}
    virtual void OnDrag(const PointerEventData&) {}
    virtual void OnEndDrag(const PointerEventData&) {}
    // A press on a slider or scroll bar drags at once; a scroll view waits for the threshold.
    [[nodiscard]] virtual bool DragsImmediately() const { return false; }

    [[nodiscard]] RectTransform* rectTransform() const { return gameObject().GetComponent<RectTransform>(); }
};

}  // namespace squish
