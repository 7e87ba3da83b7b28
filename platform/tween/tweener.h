// Tweens: a value carried from where it is to a target over a duration, set once a frame at the
// engine's update step (after every component's Update, so the tween's value is the one drawn).
// Reached as engine.GetSystem<Tweener>(). A tween ends when its time is up (the last value is set,
// then onComplete runs, once, on the main thread), when it is cancelled (no onComplete), or when
// its target is destroyed (quietly: no onComplete, no error).
#pragma once

#include <functional>
#include <vector>

#include "platform/base/math.h"
#include "platform/core/engine.h"
#include "platform/tween/easing.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/rect_transform.h"

namespace squish {

enum class TweenClock {
    Game,      // Time::deltaTime: stands still while timeScale is 0
    Unscaled,  // Time::unscaledDeltaTime: runs in a paused game (menus over a paused scene)
};

struct TweenSettings {
    float duration = 0.25f;  // s; 0 or less: the target value at the next step
    Ease ease = Ease::Linear;
    TweenClock clock = TweenClock::Game;
    std::function<void()> onComplete;
};

using TweenId = int;  // 0 is no tween; ids start at 1 and are never reused by a Tweener

class Tweener : public EngineSystem {
public:
    // A CanvasGroup's alpha from its present value to `toAlpha`.
    TweenId FadeAlpha(CanvasGroup& group, float toAlpha, TweenSettings settings = {});
    // A RectTransform's sizeDelta from its present value to `toSizeDelta` (canvas units).
    TweenId ResizeRect(RectTransform& rect, Vector2 toSizeDelta, TweenSettings settings = {});
    // Any value owned by `target`: `apply(eased 0..1 progress)` each step while `target` lives.
    TweenId Progress(Component& target, std::function<void(float progress)> apply, TweenSettings settings = {});

    // Ends the tween where it is, without onComplete. Unknown or ended ids are ignored.
    void Cancel(TweenId id);
    [[nodiscard]] bool IsRunning(TweenId id) const;
    [[nodiscard]] int runningCount() const;

    void UpdateStep(Engine& engine) override;

private:
    struct Tween {
        TweenId id = 0;
        Ref<Component> target;
        std::function<void(float)> apply;
        TweenSettings settings;
        float elapsed = 0.0f;  // s on its clock
        bool ended = false;
    };

    std::vector<Tween> tweens_;  // creation order; ended ones are swept after each step
    std::vector<Tween> added_;   // made while a step runs (an onComplete chaining the next)
    TweenId lastId_ = 0;
    bool stepping_ = false;
};

}  // namespace squish
