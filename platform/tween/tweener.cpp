/*
 * Runs timed changes of component values. FadeAlpha and ResizeRect capture the start value and
 * hand a setter to Progress, which queues it; UpdateStep then advances each live tween, applies
 * the eased value and sweeps out the ended ones. Cancelling just marks a tween, so the lists keep
 * their shape while a step walks them.
 */
#include "platform/tween/tweener.h"

#include <algorithm>
#include <utility>

namespace squish {

TweenId Tweener::FadeAlpha(CanvasGroup& group, float toAlpha, TweenSettings settings) {
    float from = group.alpha;
    CanvasGroup* target = &group;  // only read while the Ref says it lives
    return Progress(
        group, [target, from, toAlpha](float p) { target->alpha = from + (toAlpha - from) * p; }, std::move(settings));
}

TweenId Tweener::ResizeRect(RectTransform& rect, Vector2 toSizeDelta, TweenSettings settings) {
    Vector2 from = rect.sizeDelta;
    RectTransform* target = &rect;
    return Progress(
        rect,
        [target, from, toSizeDelta](float p) {
            target->sizeDelta = {from.x + (toSizeDelta.x - from.x) * p, from.y + (toSizeDelta.y - from.y) * p};
        },
        std::move(settings));
}

TweenId Tweener::Progress(Component& target, std::function<void(float)> apply, TweenSettings settings) {
    // The Ref lets later steps notice that the target was destroyed before the setter touches it.
    Tween tween{++lastId_, Ref<Component>(&target), std::move(apply), std::move(settings), 0.0f, false};
    (stepping_ ? added_ : tweens_).push_back(std::move(tween));
    return lastId_;
}

void Tweener::Cancel(TweenId id) {
    for (auto* list : {&tweens_, &added_})
        for (Tween& t : *list)
            if (t.id == id) t.ended = true;
}

bool Tweener::IsRunning(TweenId id) const {
    for (const auto* list : {&tweens_, &added_})
        for (const Tween& t : *list)
            if (t.id == id) return !t.ended && t.target;
    return false;
}

int Tweener::runningCount() const {
    int n = 0;
    for (const auto* list : {&tweens_, &added_})
        for (const Tween& t : *list) n += !t.ended && t.target ? 1 : 0;
    return n;
}

void Tweener::UpdateStep(Engine& engine) {
    // Nothing can be waiting in added_ here, as it is filled during a step and emptied at its end.
    if (tweens_.empty()) return;
    stepping_ = true;
    for (size_t i = 0; i < tweens_.size(); ++i) {
        // This reference stays valid through the callbacks because tweens they start go into
        // added_, so tweens_ does not reallocate.
        Tween& t = tweens_[i];
        if (t.ended) continue;
        if (!t.target) {  // destroyed: ends without a word
            t.ended = true;
            continue;
        }
        t.elapsed += t.settings.clock == TweenClock::Game ? engine.time.deltaTime : engine.time.unscaledDeltaTime;
        float duration = t.settings.duration;
        float progress = duration > 0.0f ? std::min(t.elapsed / duration, 1.0f) : 1.0f;
        t.apply(Evaluate(t.settings.ease, progress));
        if (progress < 1.0f) continue;
        // Set before the callback, so IsRunning already says false inside it.
        t.ended = true;
        // Moved out first: the callback may start tweens (into added_) or cancel this one.
        std::function<void()> done = std::move(t.settings.onComplete);
        if (done) done();
    }
    stepping_ = false;
    std::erase_if(tweens_, [](const Tween& t) { return t.ended; });
    // Joined after the loop, so a chained tween first advances in the next step.
    for (Tween& t : added_) tweens_.push_back(std::move(t));
    added_.clear();
}

}  // namespace squish
