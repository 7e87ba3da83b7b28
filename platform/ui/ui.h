// The interface layer's types; how they fit together is written down in platform/ui.h.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/geometry.h"
#include "platform/base/math.h"
#include "platform/core/engine.h"

namespace squish {

class Sprite;  // platform/texture.h (included by platform/render.h)

// =============================================================================================
// Event
// =============================================================================================

// A list of listeners called in the order they were added. Listeners may add or remove
// listeners (themselves included) while the event is being invoked: removed ones are not called
// again, added ones are called from the next Invoke on.
template <class... Args>
class Event {
public:
    using Listener = std::function<void(Args...)>;

    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    // Returns an id for RemoveListener (ids start at 1 and are never reused by this event).
    int AddListener(Listener listener) {
        slots_.push_back(std::make_unique<Slot>(Slot{++lastId_, std::move(listener), false}));
        return lastId_;
    }
    void RemoveListener(int id) {
        for (auto& s : slots_)
            if (s->id == id) s->removed = true;
        Compact();
    }
    void RemoveAllListeners() {
        for (auto& s : slots_) s->removed = true;
        Compact();
    }
    void Invoke(Args... args) {
        ++depth_;
        const size_t count = slots_.size();  // listeners added meanwhile wait for the next Invoke
        for (size_t i = 0; i < count; ++i) {
            Slot* s = slots_[i].get();  // stable: slots live on the heap, the vector may grow
            if (!s->removed && s->call) s->call(args...);
        }
        --depth_;
        Compact();
    }
    [[nodiscard]] int listenerCount() const {
        int n = 0;
        for (auto& s : slots_) n += s->removed ? 0 : 1;
        return n;
    }

private:
    struct Slot {
        int id;
        Listener call;
        bool removed;
    };
    void Compact() {
        if (depth_ == 0) std::erase_if(slots_, [](const std::unique_ptr<Slot>& s) { return s->removed; });
    }
    std::vector<std::unique_ptr<Slot>> slots_;
    int lastId_ = 0;
    int depth_ = 0;
};

// A listener that runs the published operation `operation` of `target` (the way a scene binds a
// button to a component's operation); does nothing once the target is destroyed.
[[nodiscard]] std::function<void()> OperationCall(Component& target, std::string operation);

// =============================================================================================
// Layout
// =============================================================================================

class Canvas;

class RectTransform : public Component {
public:
    // The object's RectTransform, added when it has none.
    static RectTransform& Of(GameObject& object);

    Vector2 anchorMin{0.5f, 0.5f};  // fraction of the parent's rectangle
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};             // fraction of this rectangle
    Vector2 anchoredPosition{0.0f, 0.0f};  // canvas units: pivot from the anchors' reference point
    Vector2 sizeDelta{100.0f, 100.0f};     // canvas units added to the anchors' span

    // This rectangle in its own units, relative to its pivot (x = -pivot.x * width, ...).
    [[nodiscard]] Rect rect() const;
    // The rectangle on the screen in pixels, origin lower left.
    [[nodiscard]] Rect ScreenRect() const;
    // The pivot's position in screen pixels, and the pixels per local unit of this element
    // (the canvas's scale factor times the localScales down to it).
    [[nodiscard]] Vector2 ScreenPivot() const;
    [[nodiscard]] Vector2 ScreenScale() const;
    // Converts between a screen pixel position and this rectangle's local units (pivot at 0).
    [[nodiscard]] Vector2 ScreenToLocal(Vector2 screen) const;
    [[nodiscard]] Vector2 LocalToScreen(Vector2 local) const;

    // Sets the size along one axis (0 x, 1 y) whatever the anchors: sizeDelta absorbs the span.
    void SetSizeWithCurrentAnchors(int axis, float size);
    // Anchors and size so the rectangle fills its parent exactly.
    void StretchToParent();

    [[nodiscard]] RectTransform* parentRect() const;  // none at a canvas or without a parent rect
    [[nodiscard]] Canvas* canvas() const;             // nearest canvas up the hierarchy, or none

private:
    struct Frame {
        Vector2 origin;  // screen px of the pivot
        Vector2 scale;   // px per local unit
        Vector2 size;    // local units
    };
    [[nodiscard]] Frame ComputeFrame() const;
};

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera };
enum class CanvasScaleMode { ConstantPixelSize, ScaleWithScreenSize };

// The root of a tree of elements drawn over the scene. Its object's RectTransform (added at
// Awake when missing) covers the whole screen.
class Canvas : public Component {
public:
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    CanvasScaleMode scaleMode = CanvasScaleMode::ScaleWithScreenSize;
    Vector2 referenceResolution{1280.0f, 720.0f};  // px the layout was authored for
    // 0 scales with the screen's width, 1 with its height, between: geometric blend. Default 0.
    float matchWidthOrHeight = 0.0f;
    float constantScaleFactor = 1.0f;  // ConstantPixelSize: px per canvas unit
    int sortingOrder = 0;              // higher draws later (on top)

    // Screen px per canvas unit. ScaleWithScreenSize:
    // 2^lerp(log2(w / refW), log2(h / refH), matchWidthOrHeight).
    [[nodiscard]] float scaleFactor() const;
    // Canvas size in canvas units: the screen divided by scaleFactor().
    [[nodiscard]] Vector2 size() const;
    [[nodiscard]] std::uint64_t creationOrder() const { return creationOrder_; }
    // The outermost canvas this one lies in (itself when it is not nested).
    [[nodiscard]] Canvas* rootCanvas() const;

    Canvas();
    void Awake() override;
    void OnDestroy() override;

private:
    std::uint64_t creationOrder_;
};

// Fades and switches off a whole sub-tree. Alphas multiply down the hierarchy; interactable and
// blocksRaycasts are off when any group above says so (up to a group that ignores its parents).
class CanvasGroup : public Component {
public:
    float alpha = 1.0f;  // 0..1
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;
};

// Clips its descendants to its own rectangle: they draw only inside it and the pointer reaches
// them only there (the viewport of a scroll view carries one).
class RectMask2D : public Component {};

// The screen rectangle `object` is clipped to: the intersection of the RectMask2D rectangles
// above it (not its own). False when nothing clips it.
[[nodiscard]] bool ClipRectOf(const GameObject& object, Rect& clip);

// The alpha, interactable and blocksRaycasts of every CanvasGroup from `object` up.
struct GroupState {
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
};
[[nodiscard]] GroupState GroupStateOf(const GameObject& object);

// =============================================================================================
// Elements
// =============================================================================================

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

// Something drawn: a tinted rectangle the pointer can hit.
class Graphic : public UiBehaviour {
public:
    Color color = Color::White();
    bool raycastTarget = true;  // the pointer stops here (and reaches its handlers up the tree)

    // color.a times the alpha of the groups above.
    [[nodiscard]] float EffectiveAlpha() const;
};

enum class ImageType { Simple, Sliced, Tiled, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };

class Image : public Graphic {
public:
    std::shared_ptr<Sprite> sprite;  // none: a plain rectangle in `color`
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    float fillAmount = 1.0f;      // 0..1, for Filled: the part shown from the left/bottom/top
    bool preserveAspect = false;  // fit the sprite's aspect inside the rectangle

    // The part of the rectangle the sprite covers (preserveAspect letterboxes), screen px.
    [[nodiscard]] Rect DrawRect() const;
};

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

class Text : public Graphic {
public:
    std::string text;
    int fontSize = 14;  // canvas units (the front end scales by the canvas's scale factor)
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool bold = false;
    float lineSpacing = 1.0f;  // times the font's line height

    Text() { color = Color{0.196f, 0.196f, 0.196f, 1.0f}; }  // dark grey, readable on white
};

// =============================================================================================
// Controls
// =============================================================================================

// A control the pointer presses. Not interactable (itself or through a group) it still catches
// the pointer (so elements below do not react) but does nothing.
class Selectable : public UiBehaviour {
public:
    bool interactable = true;
    Ref<Graphic> targetGraphic;  // the element that shows the control's state

    [[nodiscard]] bool IsInteractable() const;
    // True between a pointer going down on it and going up (the front end tints it).
    [[nodiscard]] bool isPressed() const { return pressCount_ > 0; }

    [[nodiscard]] bool HandlesPress() const override { return true; }
    void OnPointerDown(const PointerEventData&) override { ++pressCount_; }
    void OnPointerUp(const PointerEventData&) override {
        if (pressCount_ > 0) --pressCount_;
    }
    void OnDisable() override { pressCount_ = 0; }

private:
    int pressCount_ = 0;
};

class Button : public Selectable {
public:
    Event<> onClick;
    // Clicks it as the pointer would (when interactable).
    void Press();
    void OnPointerClick(const PointerEventData&) override { Press(); }
};

class Toggle : public Selectable {
public:
    Event<bool> onValueChanged;
    Ref<Graphic> graphic;  // the check mark: active while on

    [[nodiscard]] bool isOn() const { return isOn_; }
    void SetIsOn(bool on);  // fires onValueChanged when it changes
    void SetIsOnWithoutNotify(bool on);
    void OnPointerClick(const PointerEventData&) override;
    void Start() override { ShowGraphic(); }

private:
    void ShowGraphic();
    bool isOn_ = true;
};

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

// A value between minValue and maxValue set by dragging along the slider. The pointer maps to the
// value across the handle's parent rectangle (the handle slide area) when there is a handle, else
// the fill's parent, else the slider's own rectangle; a press on the handle keeps its grab offset.
class Slider : public Selectable {
public:
    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;  // values snap to integers
    SliderDirection direction = SliderDirection::LeftToRight;
    Ref<RectTransform> fillRect;    // its anchors follow the value (from the start side)
    Ref<RectTransform> handleRect;  // its anchors sit at the value
    Event<float> onValueChanged;    // the new value, whenever it changes

    [[nodiscard]] float value() const { return value_; }
    // Clamps (and rounds with wholeNumbers); fires onValueChanged when the value changes.
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    [[nodiscard]] float normalizedValue() const;  // 0..1 along the range
    void SetNormalizedValue(float t);

    [[nodiscard]] bool HandlesDrag() const override { return true; }
    [[nodiscard]] bool DragsImmediately() const override { return true; }
    void OnPointerDown(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void Start() override { Set(value_, false); }  // the range may have changed since SetValue

private:
    void Set(float value, bool notify);
    void UpdateVisuals();
    [[nodiscard]] RectTransform* slideArea() const;
    void ValueFromPointer(Vector2 screen);
    [[nodiscard]] bool horizontal() const {
        return direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft;
    }
    [[nodiscard]] bool reversed() const {
        return direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    }
    float value_ = 0.0f;
    Vector2 grabOffset_;  // px from the handle's centre where the pointer took it
};

enum class ScrollbarDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

// A handle of `size` (fraction of the track) that slides along the track; value 0..1.
class Scrollbar : public Selectable {
public:
    ScrollbarDirection direction = ScrollbarDirection::LeftToRight;
    Ref<RectTransform> handleRect;  // its anchors show value and size
    int numberOfSteps = 0;          // > 1: the value snaps to that many positions
    Event<float> onValueChanged;

    [[nodiscard]] float value() const { return value_; }
    void SetValue(float value);  // clamps to 0..1; fires when it changes
    void SetValueWithoutNotify(float value);
    [[nodiscard]] float size() const { return size_; }
    void SetSize(float size);  // clamps to 0..1

    [[nodiscard]] bool HandlesDrag() const override { return true; }
    [[nodiscard]] bool DragsImmediately() const override { return true; }
    void OnPointerDown(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void Start() override { UpdateVisuals(); }

private:
    void Set(float value, bool notify);
    void UpdateVisuals();
    void ValueFromPointer(Vector2 screen);
    [[nodiscard]] bool horizontal() const {
        return direction == ScrollbarDirection::LeftToRight || direction == ScrollbarDirection::RightToLeft;
    }
    [[nodiscard]] bool reversed() const {
        return direction == ScrollbarDirection::RightToLeft || direction == ScrollbarDirection::TopToBottom;
    }
    float value_ = 0.0f;
    float size_ = 0.2f;
    float grabOffset_ = 0.0f;  // fraction of the track between the pointer and the handle's centre
};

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
    Ref<Scrollbar> boundH_, boundV_;
    int hScrollListener_ = 0, vScrollListener_ = 0;
    bool updatingScrollbars_ = false;
};

// =============================================================================================
// Event system
// =============================================================================================

// Hit-tests the pointers and delivers presses, clicks and drags to the elements. One per engine:
// engine.GetSystem<UiEventSystem>().
class UiEventSystem : public EngineSystem {
public:
    static constexpr int kMaxPointers = 10;
    static constexpr float kDragThreshold = 10.0f;  // px a pointer moves before a scroll drag begins

    void PointerStep(Engine& engine) override;
    void Forget(Component& component) override;

    // The topmost raycast target under `screen` on an active canvas (groups that block raycasts
    // included), or none.
    [[nodiscard]] Graphic* Raycast(Vector2 screen) const;
    // Whether the pointer (mouse or first touch), or the touch `fingerId`, lies over such a target.
    [[nodiscard]] bool IsPointerOverUi() const;
    [[nodiscard]] bool IsPointerOverUi(int fingerId) const;

    // Every visible graphic (active, enabled, on an active canvas, effective alpha > 0), in
    // drawing order, bottom first. Reuses `out`'s storage.
    void CollectGraphics(std::vector<Graphic*>& out) const;
    [[nodiscard]] const std::vector<Canvas*>& canvases() const { return canvases_; }

    void AddCanvas(Canvas& canvas);
    void RemoveCanvas(const Canvas& canvas);

private:
    struct Pointer {
        int id = 0;
        bool active = false;
        Vector2 position;
        Vector2 pressPosition;
        Ref<UiBehaviour> pressTarget;
        Ref<UiBehaviour> dragTarget;
        bool dragging = false;
        bool eligibleForClick = false;  // no drag of another element took the pointer over
    };
    Pointer* FindPointer(int id);
    void Down(int id, Vector2 position);
    void Move(int id, Vector2 position);
    void Up(int id, Vector2 position, bool cancelled);
    void SortedCanvases(std::vector<Canvas*>& out) const;
    [[nodiscard]] Engine* engine() const { return engine_; }

    Engine* engine_ = nullptr;
    std::vector<Canvas*> canvases_;
    mutable std::vector<Canvas*> sorted_;  // scratch, reused
    std::array<Pointer, kMaxPointers> pointers_{};
    bool touchMode_ = false;  // touches are driving the pointers
};

// Convenience: the engine's event system's IsPointerOverUi (false when no canvas exists).
[[nodiscard]] bool IsPointerOverUi(Engine& engine);

}  // namespace squish
