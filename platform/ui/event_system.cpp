/*
 * Turns the frame's touches or mouse into presses, clicks and drags. PointerStep feeds Down, Move
 * and Up, which follow a pointer in one slot of pointers_ from press to release. Down raycasts
 * once and climbs from the graphic hit to the elements that take the press and the drag; those
 * stay the targets wherever the pointer goes. Canvases enter the list at Awake and leave at
 * OnDestroy, and the same sorted list serves drawing, bottom first, and hit tests, top first.
 */
#include "platform/ui/event_system.h"

#include <algorithm>

#include "platform/ui/canvas_group.h"
#include "platform/ui/rect_mask_2d.h"
#include "platform/ui/rect_transform.h"

namespace squish {

namespace {

constexpr int kMouseId = -1;

// The nearest element from `object` up the hierarchy that takes presses (or drags).
UiBehaviour* FindHandler(GameObject& object, bool drag) {
    // Climbing lets a press on a button's label reach the button, and a disabled handler is passed
    // over for one further up.
    for (Transform* t = &object.transform(); t; t = t->parent()) {
        for (auto& c : t->gameObject().components()) {
            auto* b = ComponentCast<UiBehaviour>(c.get());
            if (b && b->enabled() && (drag ? b->HandlesDrag() : b->HandlesPress())) return b;
        }
    }
    return nullptr;
}

}  // namespace

// A canvas joins the list as it wakes and leaves it as it goes (canvas.h says why this is here).
void Canvas::Awake() {
    RectTransform::Of(gameObject());
    engine().GetSystem<UiEventSystem>().AddCanvas(*this);
}

void Canvas::OnDestroy() {
    // FindSystem, unlike the GetSystem in Awake, may find none, and a canvas on its way out has no
    // reason to create one.
    if (auto* system = engine().FindSystem<UiEventSystem>()) system->RemoveCanvas(*this);
}

void UiEventSystem::AddCanvas(Canvas& canvas) {
    engine_ = &canvas.engine();
    // A canvas listed twice would have its graphics collected twice.
    if (std::find(canvases_.begin(), canvases_.end(), &canvas) == canvases_.end()) canvases_.push_back(&canvas);
}

void UiEventSystem::RemoveCanvas(const Canvas& canvas) { std::erase(canvases_, &canvas); }

void UiEventSystem::Forget(Component& component) {
    // The list holds raw pointers, so a canvas has to leave it before it is destroyed. Press and
    // drag targets are Refs and need no such step.
    if (auto* canvas = ComponentCast<Canvas>(&component)) RemoveCanvas(*canvas);
}

void UiEventSystem::SortedCanvases(std::vector<Canvas*>& out) const {
    out.clear();
    // Nested canvases are left out because the walk down from their root reaches them as children;
    // their own sortingOrder therefore has no effect here.
    for (Canvas* c : canvases_)
        if (c->isActiveAndEnabled() && c->rootCanvas() == c) out.push_back(c);
    std::sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        // std::sort may reorder equal elements, so the unique creation number settles ties: of two
        // canvases with the same sortingOrder, the newer one lies on top.
        return a->creationOrder() < b->creationOrder();
    });
}

namespace {

// Topmost raycast target under `screen` in the sub-tree of `t`: later children first, then the
// object itself.
Graphic* HitIn(const Transform& t, Vector2 screen) {
    const GameObject& object = t.gameObject();
    if (!object.activeSelf()) return nullptr;
    // Children are tried before this object's own rectangle is looked at, so a child that sticks
    // out of its parent can still be hit.
    for (int i = t.childCount() - 1; i >= 0; --i)
        if (Graphic* g = HitIn(t.GetChild(i), screen)) return g;
    Graphic* g = object.GetComponent<Graphic>();
    if (!g || !g->enabled() || !g->raycastTarget) return nullptr;
    const RectTransform* rt = g->rectTransform();
    if (!rt || !rt->ScreenRect().Contains(screen)) return nullptr;
    // Asked per graphic rather than used to prune the sub-tree, since a group further down may
    // ignore its parents and block raycasts again.
    if (!GroupStateOf(object).blocksRaycasts) return nullptr;
    // The part of a graphic that a mask cuts away must not take presses.
    if (Rect clip; ClipRectOf(object, clip) && !clip.Contains(screen)) return nullptr;
    return g;
}

void CollectIn(const Transform& t, std::vector<Graphic*>& out) {
    const GameObject& object = t.gameObject();
    if (!object.activeSelf()) return;
    for (auto& c : object.components())
        if (auto* g = ComponentCast<Graphic>(c.get()); g && g->enabled() && g->EffectiveAlpha() > 0.0f)
            out.push_back(g);
    // Parents come before children, the reverse of HitIn, so what is drawn last is hit first.
    // Children are visited even when this object's graphic has no alpha, as color.a is not
    // inherited.
    for (int i = 0; i < t.childCount(); ++i) CollectIn(t.GetChild(i), out);
}

}  // namespace

Graphic* UiEventSystem::Raycast(Vector2 screen) const {
    SortedCanvases(sorted_);
    for (auto it = sorted_.rbegin(); it != sorted_.rend(); ++it)
        if (Graphic* g = HitIn((*it)->transform(), screen)) return g;
    return nullptr;
}

void UiEventSystem::CollectGraphics(std::vector<Graphic*>& out) const {
    out.clear();
    // sorted_ is shared with Raycast and refilled by both, so its contents do not outlast the
    // call.
    SortedCanvases(sorted_);
    for (Canvas* c : sorted_) CollectIn(c->transform(), out);
}

bool UiEventSystem::IsPointerOverUi() const {
    if (!engine_) return false;
    const Vector3 p = engine_->input.mousePosition();
    return Raycast({p.x, p.y}) != nullptr;
}

bool UiEventSystem::IsPointerOverUi(int fingerId) const {
    if (!engine_) return false;
    // A finger that is not among this frame's touches counts as not over the interface.
    for (const Touch& t : engine_->input.touches())
        if (t.fingerId == fingerId) return Raycast(t.position) != nullptr;
    return false;
}

bool IsPointerOverUi(Engine& engine) {
    const UiEventSystem* system = engine.FindSystem<UiEventSystem>();
    return system && system->IsPointerOverUi();
}

UiEventSystem::Pointer* UiEventSystem::FindPointer(int id) {
    for (Pointer& p : pointers_)
        if (p.active && p.id == id) return &p;
    return nullptr;
}

void UiEventSystem::Down(int id, Vector2 position) {
    // A second press under an id still held ends the first as cancelled: its target gets
    // OnPointerUp but no click.
    if (FindPointer(id)) Up(id, position, true);
    Pointer* p = nullptr;
    for (Pointer& slot : pointers_)
        if (!slot.active) {
            p = &slot;
            break;
        }
    // With all ten slots taken, a further pointer is ignored until one is released.
    if (!p) return;
    Graphic* hit = Raycast(position);
    if (!hit) return;  // not over the interface: nothing to follow
    *p = Pointer{};
    p->id = id;
    p->active = true;
    p->position = p->pressPosition = position;
    p->eligibleForClick = true;
    // The two searches may end at different elements: on a button inside a list, the button gets
    // the press and the list the drag.
    UiBehaviour* press = FindHandler(hit->gameObject(), false);
    UiBehaviour* drag = FindHandler(hit->gameObject(), true);
    p->pressTarget = press;
    p->dragTarget = drag;
    const PointerEventData e{id, position, {}, position};
    if (press) press->OnPointerDown(e);
    if (drag && drag->DragsImmediately() && p->dragTarget) {
        // Set at the press itself, this makes Move skip its threshold step, so the press stays
        // eligible for a click.
        p->dragging = true;
        p->dragTarget->OnBeginDrag(e);
    }
}

void UiEventSystem::Move(int id, Vector2 position) {
    Pointer* p = FindPointer(id);
    if (!p) return;
    const Vector2 delta = position - p->position;
    p->position = position;
    const PointerEventData e{id, position, delta, p->pressPosition};
    // Measured from the press, not from the last position, so slow moves add up: 4 px and then 7
    // px the same way make 11 and start the drag.
    if (!p->dragging && p->dragTarget && (position - p->pressPosition).Magnitude() >= kDragThreshold) {
        p->dragging = true;
        // A drag of another element (a list scrolled by a finger that went down on a button)
        // takes the pointer over: the press will not click.
        if (p->dragTarget != p->pressTarget.get()) p->eligibleForClick = false;
        p->dragTarget->OnBeginDrag(e);
    }
    // The move that begins a drag also delivers its first OnDrag; a pointer that stays still sends
    // none.
    if (p->dragging && p->dragTarget && !(delta == Vector2{})) p->dragTarget->OnDrag(e);
}

void UiEventSystem::Up(int id, Vector2 position, bool cancelled) {
    Pointer* p = FindPointer(id);
    if (!p) return;
    // The copy keeps the targets and positions for the calls below once the slot is cleared.
    Pointer done = *p;
    *p = Pointer{};  // free the slot first: handlers may press again
    const PointerEventData e{id, position, position - done.position, done.pressPosition};
    if (done.pressTarget) {
        done.pressTarget->OnPointerUp(e);
        // The target is tested again because its own OnPointerUp may have destroyed it.
        if (!cancelled && done.eligibleForClick && done.pressTarget) {
            // A click needs the release to lead to the same handler, not the same graphic:
            // pressing a button's label and releasing on its icon still clicks.
            Graphic* hit = Raycast(position);
            if (hit && FindHandler(hit->gameObject(), false) == done.pressTarget.get())
                done.pressTarget->OnPointerClick(e);
        }
    }
    // Sent for cancelled pointers too, so a drag that began gets its end.
    if (done.dragging && done.dragTarget) done.dragTarget->OnEndDrag(e);
}

void UiEventSystem::PointerStep(Engine& engine) {
    engine_ = &engine;
    const Input& input = engine.input;
    const std::vector<Touch>& touches = input.touches();
    if (!touches.empty()) {
        if (!touchMode_) {
            // The mouse is not read while touches last, so a press it holds would otherwise never
            // be released.
            if (FindPointer(kMouseId)) Up(kMouseId, {input.mousePosition().x, input.mousePosition().y}, true);
            touchMode_ = true;
        }
        for (const Touch& t : touches) {
            switch (t.phase) {
                case TouchPhase::Began: Down(t.fingerId, t.position); break;
                case TouchPhase::Moved:
                // A resting finger goes through Move as well; its delta is zero, so no OnDrag
                // follows.
                case TouchPhase::Stationary: Move(t.fingerId, t.position); break;
                case TouchPhase::Ended: Up(t.fingerId, t.position, false); break;
                case TouchPhase::Canceled: Up(t.fingerId, t.position, true); break;
            }
        }
        // Fingers no longer reported (multi-touch switched off meanwhile) are cancelled.
        for (Pointer& p : pointers_) {
            if (!p.active) continue;
            bool seen = false;
            for (const Touch& t : touches) seen = seen || t.fingerId == p.id;
            // Cancelled at its last known position, there being no newer one.
            if (!seen) Up(p.id, p.position, true);
        }
        return;
    }
    if (touchMode_) {
        for (Pointer& p : pointers_)
            if (p.active) Up(p.id, p.position, true);
        touchMode_ = false;
        return;  // the mouse button mirrored the touch: nothing new from it this frame
    }
    const Vector3 m = input.mousePosition();
    const Vector2 position{m.x, m.y};
    if (input.GetMouseButtonDown(0))
        Down(kMouseId, position);
    else if (input.GetMouseButton(0))
        Move(kMouseId, position);
    // Not an else branch: a button pressed and released within one frame gets Down and then Up,
    // and so still clicks.
    if (input.GetMouseButtonUp(0)) Up(kMouseId, position, false);
}

}  // namespace squish
