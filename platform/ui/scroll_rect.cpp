/*
 * Moves a content rectangle behind a viewport by drag, inertia, elastic return, scroll bars or a
 * direct call. These paths measure both rectangles in viewport units through Bounds and shift the
 * content through MoveContent, then Notify brings the bars into step and fires onValueChanged.
 * Drag events place the content while dragging_ is set, and LateUpdate measures the velocity
 * meanwhile; once the drag ends, LateUpdate moves the content itself. updatingScrollbars_ keeps
 * the bars' own change events from moving the content back.
 */
#include "platform/ui/scroll_rect.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/ui_math.h"

namespace squish {

RectTransform* ScrollRect::viewRect() const { return viewport ? viewport.get() : rectTransform(); }

bool ScrollRect::Bounds(Rect& view, Rect& contentBounds) const {
    const RectTransform* v = viewRect();
    if (!v || !content) return false;
    view = v->rect();
    // The content may have a different scale from the viewport, so its corners go through screen
    // pixels to reach the viewport's units.
    const Rect screen = content->ScreenRect();
    contentBounds =
        FromCorners(v->ScreenToLocal({screen.x, screen.y}), v->ScreenToLocal({screen.xMax(), screen.yMax()}));
    return true;
}

// For a view 0..100 and content 20..220 the result is -20, which brings the lower edges together.
// Axes that do not scroll stay 0.
Vector2 ScrollRect::Correction(Vector2 delta) const {
    Rect view, c;
    if (!Bounds(view, c)) return {};
    Vector2 out;
    const Vector2 pivot = content->pivot;
    for (int axis = 0; axis < 2; ++axis) {
        if (!(axis == 0 ? horizontal : vertical)) continue;
        float lo = (axis == 0 ? c.x : c.y) + Axis(delta, axis);
        float hi = lo + (axis == 0 ? c.width : c.height);
        const float viewLo = axis == 0 ? view.x : view.y;
        const float viewHi = viewLo + (axis == 0 ? view.width : view.height);
        // Content smaller than the view is treated as view-sized, grown about its pivot.
        const float extra = (viewHi - viewLo) - (hi - lo);
        // Content 10..70 with pivot 1 in a view 0..100 has extra 40 and counts as -30..70, so the
        // correction is 30 and its upper edge rests on the view's.
        if (extra > 0.0f) {
            lo -= extra * Axis(pivot, axis);
            hi += extra * (1.0f - Axis(pivot, axis));
        }
        // Content is at least view-sized by now, so a gap can be open at one end only.
        if (hi < viewHi)
            Axis(out, axis) = viewHi - hi;
        else if (lo > viewLo)
            Axis(out, axis) = viewLo - lo;
    }
    return out;
}

// Neither limits the move nor notifies: callers apply Correction and call Notify themselves.
void ScrollRect::MoveContent(Vector2 delta) {
    const RectTransform* v = viewRect();
    if (!v || !content || (delta.x == 0.0f && delta.y == 0.0f)) return;
    // Viewport units -> screen px -> units of the content's parent (where anchoredPosition lives).
    const Vector2 viewScale = v->ScreenScale();
    const RectTransform* parent = content->parentRect();
    const Vector2 parentScale = parent ? parent->ScreenScale() : Vector2{1.0f, 1.0f};
    // At a view scale of 2 and a parent scale of 4, a delta of 10 is 20 px and moves the content 5
    // units. A parent scale of zero leaves the axis where it is.
    if (parentScale.x != 0.0f) content->anchoredPosition.x += delta.x * viewScale.x / parentScale.x;
    if (parentScale.y != 0.0f) content->anchoredPosition.y += delta.y * viewScale.y / parentScale.y;
}

void ScrollRect::Notify() {
    // The bars are set first, so listeners find them matching the new position.
    SyncScrollbars();
    onValueChanged.Invoke(normalizedPosition());
}

Vector2 ScrollRect::normalizedPosition() const {
    Rect view, c;
    if (!Bounds(view, c)) return {};
    Vector2 out;
    const float hiddenX = c.width - view.width, hiddenY = c.height - view.height;
    // With the view at 0, 100 wide, and content 300 wide at -50, 200 units are hidden and the
    // result is 0.25. It is not clamped, so content pulled past an edge reads below 0 or above 1.
    // With nothing hidden it is either 0 or 1.
    out.x = hiddenX > 0.0f ? (view.x - c.x) / hiddenX : (view.x > c.x ? 1.0f : 0.0f);
    out.y = hiddenY > 0.0f ? (view.y - c.y) / hiddenY : (view.y > c.y ? 1.0f : 0.0f);
    return out;
}

void ScrollRect::SetNormalizedPosition(Vector2 position) {
    Rect view, c;
    if (!Bounds(view, c)) return;
    Vector2 delta;
    const float hiddenX = c.width - view.width, hiddenY = c.height - view.height;
    // Inverts normalizedPosition: 0.25 of 200 hidden units puts the content's lower edge 50 below
    // the view's. An axis with nothing hidden ignores the request.
    if (hiddenX > 0.0f) delta.x = (view.x - position.x * hiddenX) - c.x;
    if (hiddenY > 0.0f) delta.y = (view.y - position.y * hiddenY) - c.y;
    if (delta.x == 0.0f && delta.y == 0.0f) return;
    MoveContent(delta);
    // Leftover inertia would otherwise carry the content away from the position just set.
    velocity_ = {};
    Notify();
}

void ScrollRect::SetHorizontalNormalizedPosition(float x) { SetNormalizedPosition({x, normalizedPosition().y}); }
void ScrollRect::SetVerticalNormalizedPosition(float y) { SetNormalizedPosition({normalizedPosition().x, y}); }

void ScrollRect::OnBeginDrag(const PointerEventData& e) {
    const RectTransform* v = viewRect();
    if (!v || !content) return;
    dragging_ = true;
    velocity_ = {};
    // Measured from pressPosition, so the distance covered before the drag began counts too.
    pointerStartLocal_ = v->ScreenToLocal(e.pressPosition);
    contentStart_ = content->anchoredPosition;
}

void ScrollRect::OnDrag(const PointerEventData& e) {
    const RectTransform* v = viewRect();
    if (!dragging_ || !v || !content) return;
    Vector2 delta = v->ScreenToLocal(e.position) - pointerStartLocal_;
    if (!horizontal) delta.x = 0.0f;
    if (!vertical) delta.y = 0.0f;
    // Back to where the drag began, then by the pointer's movement, then held inside the view.
    Rect view, c;
    if (!Bounds(view, c)) return;
    const Vector2 before = content->anchoredPosition;
    // Starting over from contentStart_ on each event keeps earlier corrections from adding up, so
    // the content meets the pointer again when it comes back inside.
    content->anchoredPosition = contentStart_;
    MoveContent(delta);
    if (movementType != MovementType::Unrestricted) {
        const Vector2 fix = Correction({});
        Vector2 applied = fix;
        if (movementType == MovementType::Elastic) {
            // Rubber band: pulled `over` units out, the content lies rubber(over) < over out.
            for (int axis = 0; axis < 2; ++axis) {
                const float over = -Axis(fix, axis);
                const float viewSize = axis == 0 ? view.width : view.height;
                if (over == 0.0f || viewSize <= 0.0f) continue;
                // In a view of 100, a pull of 100 gives (1 - 1 / 1.55) * 100, about 35.5, so the
                // applied move is about -64.5. The overshoot approaches the view's size but does
                // not reach it.
                const float rubber = (1.0f - 1.0f / (std::fabs(over) * 0.55f / viewSize + 1.0f)) * viewSize *
                                     (over > 0.0f ? 1.0f : -1.0f);
                Axis(applied, axis) = rubber - over;
            }
        }
        MoveContent(applied);
    }
    if (!(content->anchoredPosition == before)) Notify();
}

// velocity_ is kept, and LateUpdate carries it on as inertia.
void ScrollRect::OnEndDrag(const PointerEventData&) { dragging_ = false; }

void ScrollRect::Start() {
    BindScrollbars();
    SyncScrollbars();
}

void ScrollRect::OnDestroy() {
    // Listeners come off the bars they were added to; the public fields may name other bars by
    // now.
    if (boundH_) boundH_->onValueChanged.RemoveListener(hScrollListener_);
    if (boundV_) boundV_->onValueChanged.RemoveListener(vScrollListener_);
}

void ScrollRect::BindScrollbars() {
    const Ref<ScrollRect> self(this);
    bool changed = false;
    // Comparing with the bar bound last makes repeated calls cheap and keeps a bar from getting a
    // second listener.
    if (!(horizontalScrollbar == boundH_)) {
        if (boundH_) boundH_->onValueChanged.RemoveListener(hScrollListener_);
        boundH_ = horizontalScrollbar;
        if (boundH_)
            hScrollListener_ = boundH_->onValueChanged.AddListener([self](float v) {
                if (self) self->OnScrollbar(0, v);
            });
        changed = true;
    }
    if (!(verticalScrollbar == boundV_)) {
        if (boundV_) boundV_->onValueChanged.RemoveListener(vScrollListener_);
        boundV_ = verticalScrollbar;
        if (boundV_)
            vScrollListener_ = boundV_->onValueChanged.AddListener([self](float v) {
                if (self) self->OnScrollbar(1, v);
            });
        changed = true;
    }
    if (changed) SyncScrollbars();
}

void ScrollRect::OnScrollbar(int axis, float value) {
    // SyncScrollbars sets the bars with SetValue, which fires this listener. Without the guard a
    // bar that snaps to steps would drag the content to its rounded value.
    if (updatingScrollbars_) return;
    Vector2 p = normalizedPosition();
    Axis(p, axis) = value;
    SetNormalizedPosition(p);
}

void ScrollRect::SyncScrollbars() {
    Rect view, c;
    if (!Bounds(view, c)) return;
    updatingScrollbars_ = true;
    const Vector2 p = normalizedPosition();
    if (horizontalScrollbar) {
        // A view of 100 over content of 400 gives a handle a quarter of the track long; content
        // without width fills the track.
        horizontalScrollbar->SetSize(c.width > 0.0f ? Clamp01(view.width / c.width) : 1.0f);
        horizontalScrollbar->SetValue(p.x);
    }
    if (verticalScrollbar) {
        verticalScrollbar->SetSize(c.height > 0.0f ? Clamp01(view.height / c.height) : 1.0f);
        verticalScrollbar->SetValue(p.y);
    }
    updatingScrollbars_ = false;
}

void ScrollRect::LateUpdate() {
    // Runs each step so that a bar assigned after Start is picked up.
    BindScrollbars();
    Rect view, c;
    if (!Bounds(view, c)) return;
    // A list that grew or shrank (rows shown, a view resized) changes the bars' sizes and values
    // without the content moving.
    const Vector2 sizes[2] = {{view.width, view.height}, {c.width, c.height}};
    if (!(sizes[0] == lastViewSize_) || !(sizes[1] == lastContentSize_)) {
        lastViewSize_ = sizes[0];
        lastContentSize_ = sizes[1];
        SyncScrollbars();
    }
    const float dt = engine().time.unscaledDeltaTime;
    const Vector2 position{c.x, c.y};
    if (dragging_) {
        // Velocity follows the dragged content, smoothed over about a tenth of a second.
        if (hasLastPosition_ && dt > 0.0f) {
            const Vector2 now = (position - lastPosition_) / dt;
            // At dt = 0.02 a fifth of the difference is taken; the cap at 1 keeps a long step from
            // overshooting the measured velocity.
            const float k = std::min(dt * 10.0f, 1.0f);
            velocity_ = velocity_ + (now - velocity_) * k;
        }
    } else if (dt > 0.0f) {
        Vector2 move;
        const Vector2 fix = Correction({});
        for (int axis = 0; axis < 2; ++axis) {
            if (!(axis == 0 ? horizontal : vertical)) {
                Axis(velocity_, axis) = 0.0f;
                continue;
            }
            const float f = Axis(fix, axis);
            if (movementType == MovementType::Elastic && f != 0.0f) {
                // Spring back: close the gap by dt / elasticity of it each step (all of it once
                // less than a hundredth of a unit is left).
                const float k = elasticity > 0.0f ? std::min(dt / elasticity, 1.0f) : 1.0f;
                Axis(move, axis) = std::fabs(f) < 0.01f ? f : f * k;
                Axis(velocity_, axis) = 0.0f;
            } else if (inertia) {
                // Raising the rate to dt makes the decay independent of the step length: two steps
                // of 0.5 s slow it as much as one of 1 s. Below 1 unit per second it stops.
                float vel = Axis(velocity_, axis) * std::pow(decelerationRate, dt);
                if (std::fabs(vel) < 1.0f) vel = 0.0f;
                Axis(velocity_, axis) = vel;
                Axis(move, axis) = vel * dt;
            } else {
                Axis(velocity_, axis) = 0.0f;
            }
        }
        if (movementType == MovementType::Clamped) {
            // Correction sees the content as if already moved, so the sum ends exactly at the
            // edge, and the axis that hit it loses its speed.
            const Vector2 clampFix = Correction(move);
            move = move + clampFix;
            if (clampFix.x != 0.0f) velocity_.x = 0.0f;
            if (clampFix.y != 0.0f) velocity_.y = 0.0f;
        }
        if (move.x != 0.0f || move.y != 0.0f) {
            MoveContent(move);
            Notify();
        }
    }
    Rect view2, c2;
    // Measured again after the move, so that this step's own motion is not counted as drag
    // velocity in the next one.
    if (Bounds(view2, c2)) lastPosition_ = {c2.x, c2.y};
    hasLastPosition_ = true;
}

}  // namespace squish
