// The event system: hit-tests the pointers and delivers presses, clicks and drags.
#pragma once

#include <array>
#include <vector>

#include "platform/base/math.h"
#include "platform/core/engine.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/ui_behaviour.h"

namespace squish {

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
