/*
 * Lays out interface rectangles in screen pixels, keeps the widgets' values and turns mouse or
 * touch input into press, drag and click callbacks. Layout is worked out on demand by walking up
 * the transform hierarchy, so a changed anchor or offset shows in the next query. PointerStep
 * drives Down, Move and Up, which raycast through the sorted root canvases and look up the
 * hierarchy for a handler. Widgets react by writing anchors or anchoredPosition and then raising
 * their change events. Listeners may re-enter this code or destroy objects, so values are stored
 * before an event and references are tested again afterwards.
 */
#include "platform/ui/ui.h"

#include <algorithm>
#include <cmath>

#include "platform/render/texture.h"

namespace squish {

namespace {

// Mouse and fingers share the pointers_ slots and are told apart by id alone, so this value must
// never equal a fingerId.
constexpr int kMouseId = -1;

// Breaks ties between canvases of equal sortingOrder: the one constructed later sorts later, which
// also makes it the first one Raycast tries.
std::uint64_t nextCanvasOrder = 0;

float Clamp01(float v) { return std::min(std::max(v, 0.0f), 1.0f); }

// Lets one piece of code serve both directions: 0 selects x, anything else y. This overload
// returns a reference so that callers can assign through it.
float& Axis(Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }
float Axis(const Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }

// Rectangle with non-negative size from two corners.
Rect FromCorners(Vector2 a, Vector2 b) {
    // Sorting the corners matters when a negative scale has mirrored a rectangle: corners (100, 0)
    // and (20, 50) become x 20, width 80 instead of a width of -80, for which hit tests and
    // clipping are not written.
    const float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    return {x0, y0, std::max(a.x, b.x) - x0, std::max(a.y, b.y) - y0};
}

// The nearest element from `object` up the hierarchy that takes presses (or drags).
UiBehaviour* FindHandler(GameObject& object, bool drag) {
    // The search begins at the object itself, and the first matching component on an object wins.
    // A disabled behaviour does not end the search, so its press passes on to the next ancestor
    // that takes it.
    for (Transform* t = &object.transform(); t; t = t->parent()) {
        for (auto& c : t->gameObject().components()) {
            auto* b = dynamic_cast<UiBehaviour*>(c.get());
            if (b && b->enabled() && (drag ? b->HandlesDrag() : b->HandlesPress())) return b;
        }
    }
    return nullptr;
}

}  // namespace

std::function<void()> OperationCall(Component& target, std::string operation) {
    // The closure outlives this call, so it keeps a Ref and tests it on each invocation; once the
    // target is gone the listener does nothing. A Call that returns false is logged as an error.
    return [ref = Ref<Component>(&target), op = std::move(operation)] {
        if (!ref) return;
        if (!ref->Call(op))
            Log::Error("Listener target '" + ref->gameObject().name + "' publishes no operation '" + op + "'");
    };
}

// =============================================================================================
// RectTransform
// =============================================================================================

RectTransform& RectTransform::Of(GameObject& object) {
    if (auto* r = object.GetComponent<RectTransform>()) return *r;
    return object.AddComponent<RectTransform>();
}

// The rectangle this one is laid out against. A root canvas has none, even below another
// RectTransform, because it is laid out against the screen. Ancestors without a RectTransform are
// passed over, so their position and scale do not affect the layout.
RectTransform* RectTransform::parentRect() const {
    if (const Canvas* c = gameObject().GetComponent<Canvas>(); c && c->rootCanvas() == c) return nullptr;
    for (Transform* t = transform().parent(); t; t = t->parent())
        if (auto* r = t->gameObject().GetComponent<RectTransform>()) return r;
    return nullptr;
}

Canvas* RectTransform::canvas() const {
    for (const Transform* t = &transform(); t; t = t->parent())
        if (auto* c = t->gameObject().GetComponent<Canvas>()) return c;
    return nullptr;
}

// Recurses to the topmost rectangle and builds the result on the way back down. The frame holds
// the pivot's screen position, the pixels per local unit and the size in local units. Nothing is
// cached, so each query costs one walk up the hierarchy. Rotation and localPosition play no part.
RectTransform::Frame RectTransform::ComputeFrame() const {
    const Canvas* ownCanvas = gameObject().GetComponent<Canvas>();
    const RectTransform* parent = parentRect();
    if (!parent && ownCanvas) {
        // A root canvas covers the screen, whatever its own fields say.
        const float sf = ownCanvas->scaleFactor();
        // The size is in canvas units, so size times factor gives the screen again. With a
        // 1920x1080 screen, factor 2 and pivot 0.5, the size is 960x540 and the origin lands at
        // pixel (960, 540).
        const Vector2 size = ownCanvas->size();
        const Vector2 pivotLocal{size.x * pivot.x, size.y * pivot.y};
        return {pivotLocal * sf, {sf, sf}, size};
    }
    Frame p;
    Vector2 parentPivot;
    if (parent) {
        p = parent->ComputeFrame();
        parentPivot = parent->pivot;
    } else {
        // No canvas above: lay out against the screen at one pixel per unit.
        const Screen& screen = engine().screen;
        p = {{0.0f, 0.0f}, {1.0f, 1.0f}, {static_cast<float>(screen.width), static_cast<float>(screen.height)}};
    }
    // Positions are measured from the parent's pivot. Example on x: parent width 200 and pivot 0.5
    // give parentMin -100; anchors 0.25 and 0.75 give a0 -50, a1 50, span 100; sizeDelta 20 makes
    // the width 120; own pivot 0.5 and anchoredPosition 10 put the pivot at -50 + 50 + 10 = 10.
    const Vector2 parentMin{-parentPivot.x * p.size.x, -parentPivot.y * p.size.y};
    const Vector2 a0{parentMin.x + p.size.x * anchorMin.x, parentMin.y + p.size.y * anchorMin.y};
    const Vector2 a1{parentMin.x + p.size.x * anchorMax.x, parentMin.y + p.size.y * anchorMax.y};
    const Vector2 span = a1 - a0;
    const Vector2 size = span + sizeDelta;
    const Vector2 pivotLocal{a0.x + span.x * pivot.x + anchoredPosition.x,
                             a0.y + span.y * pivot.y + anchoredPosition.y};
    const Vector3 s = transform().localScale;
    // The origin uses the parent's scale only, so an object's own localScale grows it about its
    // pivot without moving the pivot. The combined scale is what its children inherit.
    return {{p.origin.x + p.scale.x * pivotLocal.x, p.origin.y + p.scale.y * pivotLocal.y},
            {p.scale.x * s.x, p.scale.y * s.y},
            size};
}

Rect RectTransform::rect() const {
    // In local units with the pivot at zero, before the object's own scale: width 120 with pivot
    // 0.5 runs from -60 to 60.
    const Vector2 size = ComputeFrame().size;
    return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

Rect RectTransform::ScreenRect() const {
    const Frame f = ComputeFrame();
    const Vector2 lo{-pivot.x * f.size.x, -pivot.y * f.size.y};
    const Vector2 hi{lo.x + f.size.x, lo.y + f.size.y};
    // A negative scale swaps the low and high corners here, and FromCorners puts them back in
    // order.
    return FromCorners({f.origin.x + f.scale.x * lo.x, f.origin.y + f.scale.y * lo.y},
                       {f.origin.x + f.scale.x * hi.x, f.origin.y + f.scale.y * hi.y});
}

Vector2 RectTransform::ScreenPivot() const { return ComputeFrame().origin; }
Vector2 RectTransform::ScreenScale() const { return ComputeFrame().scale; }

Vector2 RectTransform::ScreenToLocal(Vector2 screen) const {
    const Frame f = ComputeFrame();
    // The inverse of LocalToScreen. An axis scaled to zero has no inverse, so it yields 0 instead
    // of a division by zero.
    return {f.scale.x != 0.0f ? (screen.x - f.origin.x) / f.scale.x : 0.0f,
            f.scale.y != 0.0f ? (screen.y - f.origin.y) / f.scale.y : 0.0f};
}

Vector2 RectTransform::LocalToScreen(Vector2 local) const {
    const Frame f = ComputeFrame();
    return {f.origin.x + f.scale.x * local.x, f.origin.y + f.scale.y * local.y};
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
    const RectTransform* parent = parentRect();
    Vector2 parentSize{static_cast<float>(engine().screen.width), static_cast<float>(engine().screen.height)};
    if (parent) parentSize = {parent->rect().width, parent->rect().height};
    // Solves size = span + sizeDelta from ComputeFrame for sizeDelta and leaves the anchors alone.
    // With a parent width of 200, anchors 0 to 1 and a wanted size of 150, sizeDelta becomes -50.
    const float span = Axis(parentSize, axis) * (Axis(anchorMax, axis) - Axis(anchorMin, axis));
    Axis(sizeDelta, axis) = size - span;
}

void RectTransform::StretchToParent() {
    anchorMin = {0.0f, 0.0f};
    anchorMax = {1.0f, 1.0f};
    anchoredPosition = {0.0f, 0.0f};
    sizeDelta = {0.0f, 0.0f};
}

// =============================================================================================
// Canvas and groups
// =============================================================================================

Canvas::Canvas() : creationOrder_(nextCanvasOrder++) {}

float Canvas::scaleFactor() const {
    if (scaleMode == CanvasScaleMode::ConstantPixelSize) return constantScaleFactor;
    const Screen& screen = engine().screen;
    // The logarithms below need positive ratios, so an unset reference or an empty screen falls
    // back to one pixel per unit.
    if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f || screen.width <= 0 || screen.height <= 0)
        return 1.0f;
    // Blending the logarithms weights the two ratios by multiplication rather than addition. If
    // the screen is twice the reference width and exactly the reference height, match 0 gives 2,
    // match 1 gives 1 and match 0.5 gives 2^0.5, about 1.41.
    const float logWidth = std::log2(static_cast<float>(screen.width) / referenceResolution.x);
    const float logHeight = std::log2(static_cast<float>(screen.height) / referenceResolution.y);
    const float match = Clamp01(matchWidthOrHeight);
    return std::exp2(logWidth + (logHeight - logWidth) * match);
}

Vector2 Canvas::size() const {
    const float sf = scaleFactor();
    const Screen& screen = engine().screen;
    if (sf <= 0.0f) return {0.0f, 0.0f};
    return {static_cast<float>(screen.width) / sf, static_cast<float>(screen.height) / sf};
}

// The outermost canvas above this one, or this one if there is none. A canvas inside another is
// therefore laid out like any other rectangle and is reached through its root rather than listed
// on its own by SortedCanvases.
Canvas* Canvas::rootCanvas() const {
    Canvas* root = const_cast<Canvas*>(this);
    for (Transform* t = transform().parent(); t; t = t->parent())
        if (auto* c = t->gameObject().GetComponent<Canvas>()) root = c;
    return root;
}

void Canvas::Awake() {
    // Layout and hit testing find objects by their RectTransform, so a canvas gets one if it has
    // none yet.
    RectTransform::Of(gameObject());
    engine().GetSystem<UiEventSystem>().AddCanvas(*this);
}

void Canvas::OnDestroy() {
    // The event system may already be gone when the canvas is destroyed, so it is looked up and
    // tested. If it exists it must drop its raw pointer to this canvas.
    if (auto* system = engine().FindSystem<UiEventSystem>()) system->RemoveCanvas(*this);
}

// Starts at the parent, so a mask clips its descendants but not graphics on its own object. When
// no enabled mask is found the result is false and `clip` is left untouched, so callers must test
// the result first.
bool ClipRectOf(const GameObject& object, Rect& clip) {
    bool clipped = false;
    for (const Transform* t = object.transform().parent(); t; t = t->parent()) {
        const GameObject& o = t->gameObject();
        const RectMask2D* mask = o.GetComponent<RectMask2D>();
        const RectTransform* rt = o.GetComponent<RectTransform>();
        if (!mask || !mask->enabled() || !rt) continue;
        const Rect r = rt->ScreenRect();
        if (!clipped) {
            clip = r;
            clipped = true;
            continue;
        }
        // Intersects with the masks met so far: 0 to 100 and 60 to 150 leave 60 to 100. Masks that
        // do not overlap give a zero size rather than a negative one.
        const float x0 = std::max(clip.x, r.x), y0 = std::max(clip.y, r.y);
        const float x1 = std::min(clip.xMax(), r.xMax()), y1 = std::min(clip.yMax(), r.yMax());
        clip = {x0, y0, std::max(x1 - x0, 0.0f), std::max(y1 - y0, 0.0f)};
    }
    return clipped;
}

// Combines the groups from the object itself upwards: alphas multiply, so 0.5 inside 0.5 gives
// 0.25, and a single group that says no is enough to switch a flag off.
GroupState GroupStateOf(const GameObject& object) {
    GroupState state;
    for (const Transform* t = &object.transform(); t; t = t->parent()) {
        const CanvasGroup* group = t->gameObject().GetComponent<CanvasGroup>();
        if (!group || !group->enabled()) continue;
        state.alpha *= group->alpha;
        state.interactable = state.interactable && group->interactable;
        state.blocksRaycasts = state.blocksRaycasts && group->blocksRaycasts;
        // Tested after this group's own values have been applied, so the group still counts and
        // only those above it are cut off.
        if (group->ignoreParentGroups) break;
    }
    return state;
}

// =============================================================================================
// Graphics
// =============================================================================================

float Graphic::EffectiveAlpha() const { return color.a * GroupStateOf(gameObject()).alpha; }

Rect Image::DrawRect() const {
    const RectTransform* rt = rectTransform();
    if (!rt) return {};
    Rect r = rt->ScreenRect();
    if (!preserveAspect || !sprite || sprite->rect.width <= 0.0f || sprite->rect.height <= 0.0f || r.width <= 0.0f ||
        r.height <= 0.0f)
        return r;
    // Fits the sprite inside the rectangle and centres it. A 200x100 sprite in a 100x100 rectangle
    // has aspect 2 against 1, so it keeps the width, gets height 50 and moves by 25; a narrower
    // sprite keeps the height instead.
    const float spriteAspect = sprite->rect.width / sprite->rect.height;
    const float rectAspect = r.width / r.height;
    if (spriteAspect > rectAspect) {
        const float h = r.width / spriteAspect;
        return {r.x, r.y + (r.height - h) * 0.5f, r.width, h};
    }
    const float w = r.height * spriteAspect;
    return {r.x + (r.width - w) * 0.5f, r.y, w, r.height};
}

// =============================================================================================
// Selectable, Button, Toggle
// =============================================================================================

bool Selectable::IsInteractable() const {
    return interactable && isActiveAndEnabled() && GroupStateOf(gameObject()).interactable;
}

void Button::Press() {
    if (IsInteractable()) onClick.Invoke();
}

void Toggle::SetIsOn(bool on) {
    // An unchanged value raises no event, so a listener that sets the same value again does not
    // recurse. The field and graphic are updated before Invoke, so listeners already see the new
    // state.
    if (on == isOn_) return;
    isOn_ = on;
    ShowGraphic();
    onValueChanged.Invoke(on);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    isOn_ = on;
    ShowGraphic();
}

void Toggle::OnPointerClick(const PointerEventData&) {
    if (IsInteractable()) SetIsOn(!isOn_);
}

void Toggle::ShowGraphic() {
    if (graphic) graphic->SetEnabled(isOn_);
}

// =============================================================================================
// Slider
// =============================================================================================

void Slider::SetValue(float v) { Set(v, true); }
void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

void Slider::Set(float v, bool notify) {
    // minValue may be larger than maxValue, so the bounds are sorted before clamping.
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = std::min(std::max(v, lo), hi);
    if (wholeNumbers) v = std::round(v);
    // The visuals are refreshed even for an unchanged value, because the range, direction or
    // rectangles may have changed since the last call.
    if (v == value_) {
        UpdateVisuals();
        return;
    }
    value_ = v;
    UpdateVisuals();
    if (notify) onValueChanged.Invoke(v);
}

float Slider::normalizedValue() const {
    // An empty range would divide by zero. A reversed range works as it stands: min 10, max 0 and
    // value 2.5 give -7.5 / -10 = 0.75.
    if (maxValue == minValue) return 0.0f;
    return Clamp01((value_ - minValue) / (maxValue - minValue));
}

void Slider::SetNormalizedValue(float t) { SetValue(minValue + (maxValue - minValue) * Clamp01(t)); }

// Only the anchors along the slider's axis are written; offsets and sizeDelta stay as set up. At t
// 0.25 a reversed slider fills from 0.75 to 1 and puts the handle at 0.75.
void Slider::UpdateVisuals() {
    const int axis = horizontal() ? 0 : 1;
    const float t = normalizedValue();
    if (fillRect) {
        Axis(fillRect->anchorMin, axis) = reversed() ? 1.0f - t : 0.0f;
        Axis(fillRect->anchorMax, axis) = reversed() ? 1.0f : t;
    }
    if (handleRect) {
        const float at = reversed() ? 1.0f - t : t;
        Axis(handleRect->anchorMin, axis) = at;
        Axis(handleRect->anchorMax, axis) = at;
    }
}

// The handle's anchors are fractions of its parent, so pointer positions must be measured against
// that same rectangle. The fill's parent and then the slider itself serve when there is no handle
// parent.
RectTransform* Slider::slideArea() const {
    if (handleRect)
        if (RectTransform* area = handleRect->parentRect()) return area;
    if (fillRect)
        if (RectTransform* area = fillRect->parentRect()) return area;
    return rectTransform();
}

void Slider::ValueFromPointer(Vector2 screen) {
    const RectTransform* area = slideArea();
    if (!area) return;
    const Rect r = area->ScreenRect();
    const int axis = horizontal() ? 0 : 1;
    const float length = axis == 0 ? r.width : r.height;
    if (length <= 0.0f) return;
    // Both sides are screen pixels, so no scale has to be undone. An area from 100 to 300 with the
    // pointer at 150 gives 0.25, or 0.75 when reversed.
    float t = Clamp01((Axis(screen, axis) - (axis == 0 ? r.x : r.y)) / length);
    if (reversed()) t = 1.0f - t;
    SetNormalizedValue(t);
}

void Slider::OnPointerDown(const PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (!IsInteractable()) return;
    // Cleared on each press, or the offset of an earlier grab would shift a drag that starts on
    // the track.
    grabOffset_ = {};
    if (handleRect) {
        const Rect handle = handleRect->ScreenRect();
        if (handle.Contains(e.position)) {
            // In screen pixels. A handle taken 4 px right of its centre has those 4 px subtracted
            // in each OnDrag, so it does not jump under the pointer.
            grabOffset_ = e.position - handle.center();
            return;  // taking the handle does not move it
        }
    }
    ValueFromPointer(e.position);
}

void Slider::OnDrag(const PointerEventData& e) {
    if (IsInteractable()) ValueFromPointer(e.position - grabOffset_);
}

// =============================================================================================
// Scrollbar
// =============================================================================================

void Scrollbar::SetValue(float v) { Set(v, true); }
void Scrollbar::SetValueWithoutNotify(float v) { Set(v, false); }

void Scrollbar::Set(float v, bool notify) {
    v = Clamp01(v);
    if (numberOfSteps > 1) {
        // N steps leave N - 1 intervals: with 5 steps, 0.3 * 4 = 1.2 rounds to 1 and gives 0.25.
        // One step or fewer leaves the value continuous.
        const float steps = static_cast<float>(numberOfSteps - 1);
        v = std::round(v * steps) / steps;
    }
    if (v == value_) {
        UpdateVisuals();
        return;
    }
    value_ = v;
    UpdateVisuals();
    if (notify) onValueChanged.Invoke(v);
}

void Scrollbar::SetSize(float s) {
    size_ = Clamp01(s);
    UpdateVisuals();
}

void Scrollbar::UpdateVisuals() {
    if (!handleRect) return;
    const int axis = horizontal() ? 0 : 1;
    const float at = reversed() ? 1.0f - value_ : value_;
    // The handle covers size_ of the track, so only the remaining 1 - size_ is travel. Value 0.5
    // with size 0.2 gives anchors 0.4 to 0.6.
    const float lo = at * (1.0f - size_);
    Axis(handleRect->anchorMin, axis) = lo;
    Axis(handleRect->anchorMax, axis) = lo + size_;
}

void Scrollbar::ValueFromPointer(Vector2 screen) {
    const RectTransform* track = handleRect ? handleRect->parentRect() : nullptr;
    if (!track) track = rectTransform();
    if (!track) return;
    const Rect r = track->ScreenRect();
    const int axis = horizontal() ? 0 : 1;
    const float length = axis == 0 ? r.width : r.height;
    // A handle as long as its track has no travel, and the division by 1 - size_ below would fail.
    if (length <= 0.0f || size_ >= 1.0f) return;
    const float centre = (Axis(screen, axis) - (axis == 0 ? r.x : r.y)) / length - grabOffset_;
    // Inverts UpdateVisuals, from the handle's centre back to a value: centre 0.5 with size 0.2
    // gives (0.5 - 0.1) / 0.8 = 0.5.
    float at = Clamp01((centre - size_ * 0.5f) / (1.0f - size_));
    if (reversed()) at = 1.0f - at;
    SetValue(at);
}

void Scrollbar::OnPointerDown(const PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (!IsInteractable()) return;
    grabOffset_ = 0.0f;
    if (handleRect) {
        const Rect handle = handleRect->ScreenRect();
        const RectTransform* track = handleRect->parentRect();
        const Rect r = track ? track->ScreenRect() : handle;
        const float length = horizontal() ? r.width : r.height;
        if (handle.Contains(e.position) && length > 0.0f) {
            // Kept as a fraction of the track length, unlike the slider's pixels, because
            // ValueFromPointer subtracts it after dividing by the length.
            grabOffset_ =
                (Axis(e.position, horizontal() ? 0 : 1) - Axis(handle.center(), horizontal() ? 0 : 1)) / length;
            return;
        }
    }
    ValueFromPointer(e.position);
}

void Scrollbar::OnDrag(const PointerEventData& e) {
    if (IsInteractable()) ValueFromPointer(e.position);
}

// =============================================================================================
// ScrollRect
// =============================================================================================

RectTransform* ScrollRect::viewRect() const { return viewport ? viewport.get() : rectTransform(); }

// Gives both rectangles in the viewport's local units. The content goes by way of the screen
// because its scale and parent may differ from the viewport's. On false the outputs must not be
// used.
bool ScrollRect::Bounds(Rect& view, Rect& contentBounds) const {
    const RectTransform* v = viewRect();
    if (!v || !content) return false;
    view = v->rect();
    const Rect screen = content->ScreenRect();
    contentBounds =
        FromCorners(v->ScreenToLocal({screen.x, screen.y}), v->ScreenToLocal({screen.xMax(), screen.yMax()}));
    return true;
}

// The extra move that would bring the content back to the view after a move by `delta`, in
// viewport units; nothing is moved here. With a view of 0 to 100 and content of 0 to 300, a delta
// of 20 leaves the low edge at 20, so the answer is -20. Axes that do not scroll are skipped.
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
        // View 100 and content 60 leave 40 over. With pivot 0 it is all added at the high end, so
        // the content rests against the low edge; with pivot 1 it rests against the high edge.
        if (extra > 0.0f) {
            lo -= extra * Axis(pivot, axis);
            hi += extra * (1.0f - Axis(pivot, axis));
        }
        if (hi < viewHi)
            Axis(out, axis) = viewHi - hi;
        else if (lo > viewLo)
            Axis(out, axis) = viewLo - lo;
    }
    return out;
}

void ScrollRect::MoveContent(Vector2 delta) {
    const RectTransform* v = viewRect();
    if (!v || !content || (delta.x == 0.0f && delta.y == 0.0f)) return;
    // Viewport units -> screen px -> units of the content's parent (where anchoredPosition lives).
    const Vector2 viewScale = v->ScreenScale();
    const RectTransform* parent = content->parentRect();
    const Vector2 parentScale = parent ? parent->ScreenScale() : Vector2{1.0f, 1.0f};
    // A delta of 10 at view scale 2 is 20 px, which at parent scale 4 is 5 units of
    // anchoredPosition. This neither limits the move nor raises an event; callers do both.
    if (parentScale.x != 0.0f) content->anchoredPosition.x += delta.x * viewScale.x / parentScale.x;
    if (parentScale.y != 0.0f) content->anchoredPosition.y += delta.y * viewScale.y / parentScale.y;
}

void ScrollRect::Notify() {
    SyncScrollbars();
    onValueChanged.Invoke(normalizedPosition());
}

Vector2 ScrollRect::normalizedPosition() const {
    Rect view, c;
    if (!Bounds(view, c)) return {};
    Vector2 out;
    // 0 means the low edges meet, 1 the high edges. Content 300 in a view of 100 hides 200; with
    // its low edge 50 below the view's, the result is 0.25. Overscrolled content reads outside 0
    // to 1, and content that fits reads as just 0 or 1.
    const float hiddenX = c.width - view.width, hiddenY = c.height - view.height;
    out.x = hiddenX > 0.0f ? (view.x - c.x) / hiddenX : (view.x > c.x ? 1.0f : 0.0f);
    out.y = hiddenY > 0.0f ? (view.y - c.y) / hiddenY : (view.y > c.y ? 1.0f : 0.0f);
    return out;
}

void ScrollRect::SetNormalizedPosition(Vector2 position) {
    Rect view, c;
    if (!Bounds(view, c)) return;
    Vector2 delta;
    const float hiddenX = c.width - view.width, hiddenY = c.height - view.height;
    // Solves normalizedPosition for the content's edge and moves by the difference. An axis with
    // nothing hidden stays where it is, since each position would look the same.
    if (hiddenX > 0.0f) delta.x = (view.x - position.x * hiddenX) - c.x;
    if (hiddenY > 0.0f) delta.y = (view.y - position.y * hiddenY) - c.y;
    if (delta.x == 0.0f && delta.y == 0.0f) return;
    MoveContent(delta);
    // Without this, leftover inertia would carry the content away from the position just set.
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
    // Measured from where the press began, not from where the drag threshold was crossed, so the
    // content stays under the pointer.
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
    // Each event starts again from contentStart_ with the whole movement. Adding to the current
    // position instead would apply the rubber band to an already shortened offset.
    content->anchoredPosition = contentStart_;
    MoveContent(delta);
    if (movementType != MovementType::Unrestricted) {
        // The content has already been moved, so the correction is asked for with no further
        // delta. Clamped movement applies it in full.
        const Vector2 fix = Correction({});
        Vector2 applied = fix;
        if (movementType == MovementType::Elastic) {
            // Rubber band: pulled `over` units out, the content lies rubber(over) < over out.
            for (int axis = 0; axis < 2; ++axis) {
                const float over = -Axis(fix, axis);
                const float viewSize = axis == 0 ? view.width : view.height;
                if (over == 0.0f || viewSize <= 0.0f) continue;
                // With a view of 200 and content pulled 100 too far: 100 * 0.55 / 200 = 0.275, 1 -
                // 1 / 1.275 is about 0.216, times 200 is about 43. The content is moved back by
                // about 57 and lies 43 out. The result approaches the view size but never reaches
                // it.
                const float rubber = (1.0f - 1.0f / (std::fabs(over) * 0.55f / viewSize + 1.0f)) * viewSize *
                                     (over > 0.0f ? 1.0f : -1.0f);
                Axis(applied, axis) = rubber - over;
            }
        }
        MoveContent(applied);
    }
    if (!(content->anchoredPosition == before)) Notify();
}

// The velocity is kept, so LateUpdate can continue with inertia or the spring.
void ScrollRect::OnEndDrag(const PointerEventData&) { dragging_ = false; }

void ScrollRect::Start() {
    BindScrollbars();
    SyncScrollbars();
}

void ScrollRect::OnDestroy() {
    // Listeners are removed from the bars actually bound, since the public fields may have been
    // reassigned after the last binding.
    if (boundH_) boundH_->onValueChanged.RemoveListener(hScrollListener_);
    if (boundV_) boundV_->onValueChanged.RemoveListener(vScrollListener_);
}

void ScrollRect::BindScrollbars() {
    const Ref<ScrollRect> self(this);
    bool changed = false;
    // Runs in each LateUpdate, so assigning another scrollbar at run time moves the listener from
    // the old bar to the new one. The listener holds a Ref, because the bar may outlive this
    // object.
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
    // SyncScrollbars sets the bars through SetValue, which calls back here. Without this test a
    // bar that clamps an overscrolled 1.1 to 1, or rounds to its steps, would drag the content to
    // its own value and stop the rubber band.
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
        // The handle shows the visible share of the content: view 100 of content 400 gives 0.25.
        // Content smaller than the view fills the whole track.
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
    BindScrollbars();
    Rect view, c;
    if (!Bounds(view, c)) return;
    const float dt = engine().time.unscaledDeltaTime;
    const Vector2 position{c.x, c.y};
    if (dragging_) {
        // Velocity follows the dragged content, smoothed over about a tenth of a second.
        if (hasLastPosition_ && dt > 0.0f) {
            const Vector2 now = (position - lastPosition_) / dt;
            // Moves the velocity part of the way towards this frame's speed: a dt of 0.02 gives
            // 0.2. The cap stops a long frame from overshooting.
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
                // With dt 0.02 and elasticity 0.1, k is 0.2, so a gap of 50 closes by 10, then by
                // 8 of the remaining 40. Proportional steps alone would never finish, hence the
                // final full step.
                Axis(move, axis) = std::fabs(f) < 0.01f ? f : f * k;
                Axis(velocity_, axis) = 0.0f;
            } else if (inertia) {
                // decelerationRate is the share of speed left after one second, so the power makes
                // the decay independent of frame rate: rate 0.25 over 0.5 s leaves half. Speeds
                // below 1 unit per second are cut to zero so that the motion ends.
                float vel = Axis(velocity_, axis) * std::pow(decelerationRate, dt);
                if (std::fabs(vel) < 1.0f) vel = 0.0f;
                Axis(velocity_, axis) = vel;
                Axis(move, axis) = vel * dt;
            } else {
                Axis(velocity_, axis) = 0.0f;
            }
        }
        if (movementType == MovementType::Clamped) {
            // Corrects the planned move before it is made, so the content lands on the edge
            // instead of passing it, and the axis that hit the edge loses its speed.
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
    // Measured again after any move made above, so that the first frame of a later drag does not
    // take that move for pointer speed.
    if (Bounds(view2, c2)) lastPosition_ = {c2.x, c2.y};
    hasLastPosition_ = true;
}

// =============================================================================================
// UiEventSystem
// =============================================================================================

void UiEventSystem::AddCanvas(Canvas& canvas) {
    // Remembered here as well as in PointerStep, so IsPointerOverUi can read the input before the
    // first step has run.
    engine_ = &canvas.engine();
    if (std::find(canvases_.begin(), canvases_.end(), &canvas) == canvases_.end()) canvases_.push_back(&canvas);
}

void UiEventSystem::RemoveCanvas(const Canvas& canvas) { std::erase(canvases_, &canvas); }

void UiEventSystem::Forget(Component& component) {
    if (auto* canvas = dynamic_cast<Canvas*>(&component)) RemoveCanvas(*canvas);
}

void UiEventSystem::SortedCanvases(std::vector<Canvas*>& out) const {
    out.clear();
    // Nested canvases are left out because the walk from their root reaches them; listing them too
    // would visit their graphics twice.
    for (Canvas* c : canvases_)
        if (c->isActiveAndEnabled() && c->rootCanvas() == c) out.push_back(c);
    std::sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        return a->creationOrder() < b->creationOrder();
    });
}

namespace {

// Topmost raycast target under `screen` in the sub-tree of `t`: later children first, then the
// object itself.
Graphic* HitIn(const Transform& t, Vector2 screen) {
    const GameObject& object = t.gameObject();
    if (!object.activeSelf()) return nullptr;
    // Children are tried before the object's own graphic and without regard to its rectangle, so a
    // child reaching outside its parent can still be hit. Going backwards mirrors CollectIn, which
    // lists later siblings last.
    for (int i = t.childCount() - 1; i >= 0; --i)
        if (Graphic* g = HitIn(t.GetChild(i), screen)) return g;
    Graphic* g = object.GetComponent<Graphic>();
    if (!g || !g->enabled() || !g->raycastTarget) return nullptr;
    const RectTransform* rt = g->rectTransform();
    if (!rt || !rt->ScreenRect().Contains(screen)) return nullptr;
    // Group and mask tests come last because each walks up the whole hierarchy. Alpha is not
    // tested, so a fully transparent raycast target still takes the hit.
    if (!GroupStateOf(object).blocksRaycasts) return nullptr;
    if (Rect clip; ClipRectOf(object, clip) && !clip.Contains(screen)) return nullptr;
    return g;
}

// Lists parents before children and earlier siblings before later ones, the reverse of the order
// in which HitIn tries them. A disabled or transparent graphic is skipped, but its children are
// still visited.
void CollectIn(const Transform& t, std::vector<Graphic*>& out) {
    const GameObject& object = t.gameObject();
    if (!object.activeSelf()) return;
    for (auto& c : object.components())
        if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->enabled() && g->EffectiveAlpha() > 0.0f)
            out.push_back(g);
    for (int i = 0; i < t.childCount(); ++i) CollectIn(t.GetChild(i), out);
}

}  // namespace

Graphic* UiEventSystem::Raycast(Vector2 screen) const {
    // sorted_ is scratch storage shared with CollectGraphics and refilled by each call, so nothing
    // may call Raycast while looping over it.
    SortedCanvases(sorted_);
    for (auto it = sorted_.rbegin(); it != sorted_.rend(); ++it)
        if (Graphic* g = HitIn((*it)->transform(), screen)) return g;
    return nullptr;
}

void UiEventSystem::CollectGraphics(std::vector<Graphic*>& out) const {
    out.clear();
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
    // A second press with an id still held means its release was missed; the old press is
    // cancelled so that its target still gets OnPointerUp.
    if (FindPointer(id)) Up(id, position, true);
    Pointer* p = nullptr;
    for (Pointer& slot : pointers_)
        if (!slot.active) {
            p = &slot;
            break;
        }
    // With all slots taken the press is dropped, and its later Move and Up find no pointer and do
    // nothing.
    if (!p) return;
    Graphic* hit = Raycast(position);
    if (!hit) return;  // not over the interface: nothing to follow
    *p = Pointer{};
    p->id = id;
    p->active = true;
    p->position = p->pressPosition = position;
    p->eligibleForClick = true;
    // Both handlers are looked up once and kept for the whole gesture, wherever the pointer goes.
    // They may differ: over a button in a list, the button can take the press and the list the
    // drag.
    UiBehaviour* press = FindHandler(hit->gameObject(), false);
    UiBehaviour* drag = FindHandler(hit->gameObject(), true);
    p->pressTarget = press;
    p->dragTarget = drag;
    const PointerEventData e{id, position, {}, position};
    if (press) press->OnPointerDown(e);
    if (drag && drag->DragsImmediately() && p->dragTarget) {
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
    // The distance is taken from the press position, so many small moves add up to a drag. A
    // crossing move gets OnBeginDrag and then OnDrag, while a touch that does not move gets
    // neither.
    if (!p->dragging && p->dragTarget && (position - p->pressPosition).Magnitude() >= kDragThreshold) {
        p->dragging = true;
        // A drag of another element (a list scrolled by a finger that went down on a button)
        // takes the pointer over: the press will not click.
        if (p->dragTarget != p->pressTarget.get()) p->eligibleForClick = false;
        p->dragTarget->OnBeginDrag(e);
    }
    if (p->dragging && p->dragTarget && !(delta == Vector2{})) p->dragTarget->OnDrag(e);
}

void UiEventSystem::Up(int id, Vector2 position, bool cancelled) {
    Pointer* p = FindPointer(id);
    if (!p) return;
    Pointer done = *p;
    *p = Pointer{};  // free the slot first: handlers may press again
    const PointerEventData e{id, position, position - done.position, done.pressPosition};
    if (done.pressTarget) {
        done.pressTarget->OnPointerUp(e);
        // pressTarget is tested again because OnPointerUp may have destroyed it. A click also
        // needs the release to resolve to the same handler, so sliding off a button and letting go
        // does nothing, while sliding back on still clicks.
        if (!cancelled && done.eligibleForClick && done.pressTarget) {
            Graphic* hit = Raycast(position);
            if (hit && FindHandler(hit->gameObject(), false) == done.pressTarget.get())
                done.pressTarget->OnPointerClick(e);
        }
    }
    if (done.dragging && done.dragTarget) done.dragTarget->OnEndDrag(e);
}

void UiEventSystem::PointerStep(Engine& engine) {
    engine_ = &engine;
    const Input& input = engine.input;
    const std::vector<Touch>& touches = input.touches();
    if (!touches.empty()) {
        // On the change to touch, a held mouse press is cancelled rather than released, so it
        // cannot click as well as the finger.
        if (!touchMode_) {
            if (FindPointer(kMouseId)) Up(kMouseId, {input.mousePosition().x, input.mousePosition().y}, true);
            touchMode_ = true;
        }
        for (const Touch& t : touches) {
            switch (t.phase) {
                case TouchPhase::Began: Down(t.fingerId, t.position); break;
                case TouchPhase::Moved:
                case TouchPhase::Stationary: Move(t.fingerId, t.position); break;
                case TouchPhase::Ended: Up(t.fingerId, t.position, false); break;
                case TouchPhase::Canceled: Up(t.fingerId, t.position, true); break;
            }
        }
        // Fingers no longer reported (multi-touch switched off meanwhile) are cancelled.
        for (Pointer& p : pointers_) {
            // Pointers that ended in the loop above have already freed their slots and are skipped
            // here.
            if (!p.active) continue;
            bool seen = false;
            for (const Touch& t : touches) seen = seen || t.fingerId == p.id;
            if (!seen) Up(p.id, p.position, true);
        }
        return;
    }
    // First step without touches after touch input: leftover fingers are cancelled before the
    // mouse is read again.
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
    // Tested apart from the chain above, so a press and release within one frame run Down and then
    // Up and still click.
    if (input.GetMouseButtonUp(0)) Up(kMouseId, position, false);
}

}  // namespace squish
