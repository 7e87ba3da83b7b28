/*
 * Plays keyframed states on an object and its descendants. Each Update advances the current
 * state's normalised time, writes the sampled curves, calls the pose callback, then tests the
 * transitions in list order and takes at most one. Awake, Play and Update all switch states
 * through Enter. The current state is kept by name and looked up again when needed, so the states
 * list may be refilled between frames.
 */
#include "platform/render/animator.h"

#include <cmath>

#include "platform/base/log.h"
#include "platform/render/renderer.h"

namespace squish {

namespace {

// The object at `path` under `root` ("" is root itself); nullptr when a step names no child.
GameObject* Resolve(GameObject& root, std::string_view path) {
    // For "Body/Arm" the first pass finds "Body" and leaves "Arm"; the second finds "Arm" and
    // empties the path, which ends the loop.
    Transform* t = &root.transform();
    while (!path.empty() && t) {
        const size_t slash = path.find('/');
        t = t->Find(path.substr(0, slash));
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return t ? &t->gameObject() : nullptr;
}

void Set(const AnimatorCurve& curve, GameObject& target, Vector3 v) {
    Transform& t = target.transform();
    switch (curve.property) {
        case AnimatedProperty::LocalPosition: t.localPosition = v; break;
        case AnimatedProperty::LocalScale: t.localScale = v; break;
        case AnimatedProperty::LocalEulerAngles: t.localRotation = Quaternion::Euler(v.x, v.y, v.z); break;
        case AnimatedProperty::SpriteAlpha:
            if (auto* r = target.GetComponent<SpriteRenderer>()) r->color.a = v.x;
            break;
        case AnimatedProperty::Custom:
            if (curve.apply) curve.apply(target, v);
            break;
    }
}

}  // namespace

// Relies on ascending key times: the first key not earlier than `seconds` ends the segment. With x
// = 2 at 0 s and x = 6 at 1 s, 0.25 s gives k = 0.25 and x = 3. Two keys at the same time make a
// step: the earlier one applies at that time, the later one just after it.
Vector3 AnimatorCurve::Sample(float seconds) const {
    if (keys.empty()) return {};
    if (seconds <= keys.front().time) return keys.front().value;
    for (size_t i = 1; i < keys.size(); ++i) {
        const AnimatorKey& b = keys[i];
        if (seconds > b.time) continue;
        const AnimatorKey& a = keys[i - 1];
        const float span = b.time - a.time;
        const float k = span > 0.0f ? (seconds - a.time) / span : 1.0f;
        return a.value + (b.value - a.value) * k;
    }
    return keys.back().value;
}

void Animator::Apply(const AnimatorState& state, bool entering) {
    if (state.curves.empty()) return;
    const float length = state.length > 0.0f ? state.length : 1.0f;
    float seconds = normalizedTime_ * length;
    // Only the sampling time wraps, normalizedTime_ does not: 1.25 plays of a 2 s state are 2.5 s,
    // sampled at 0.5 s. Exactly 1 still samples the end.
    if (state.loop && normalizedTime_ > 1.0f) seconds = std::fmod(seconds, length);
    for (const AnimatorCurve& curve : state.curves) {
        GameObject* target = Resolve(gameObject(), curve.path);
        if (!target) {
            if (entering)
                Log::Error("Animator \"" + gameObject().name + "\", state \"" + state.name + "\": no object \"" +
                           curve.path + "\" to animate");
            continue;
        }
        Set(curve, *target, curve.Sample(seconds));
    }
}

const AnimatorState* Animator::FindState(std::string_view stateName) const {
    for (const AnimatorState& s : states)
        if (s.name == stateName) return &s;
    return nullptr;
}

bool Animator::HasState(std::string_view stateName) const { return FindState(stateName) != nullptr; }

// Curves go first, so the pose callback can override them. Entering the state already playing
// restarts it.
void Animator::Enter(const AnimatorState& state) {
    current_ = state.name;
    normalizedTime_ = 0.0f;
    Apply(state, true);
    if (state.pose) state.pose(gameObject(), 0.0f);
}

void Animator::Play(std::string_view stateName) {
    const AnimatorState* state = FindState(stateName);
    if (!state) {
        Log::Error("Animator.Play: no state \"" + std::string(stateName) + "\" on \"" + gameObject().name + "\"");
        return;
    }
    Enter(*state);
}

void Animator::Awake() {
    if (current_.empty() && !states.empty()) Enter(states.front());
}

void Animator::Update() {
    // States given after creation: the default state starts with the first frame.
    if (current_.empty() && !states.empty()) Enter(states.front());
    // If the list no longer holds the current state, nothing advances and no transition is tested.
    const AnimatorState* state = FindState(current_);
    if (!state) return;
    const float length = state->length > 0.0f ? state->length : 1.0f;
    normalizedTime_ += engine().time.deltaTime * speed / length;
    if (!state->loop && normalizedTime_ > 1.0f) normalizedTime_ = 1.0f;
    Apply(*state, false);
    if (state->pose) state->pose(gameObject(), normalizedTime_);

    for (const AnimatorTransition& t : transitions) {
        if (!t.from.empty() && t.from != current_) continue;
        // Without this, a transition from any state would re-enter its own target every frame
        // while its bool holds.
        if (t.to == current_) continue;
        // A parameter that was never set is not found and cannot fire, even with boolValue false.
        // A trigger ignores boolValue and stays set until a transition fires on it or it is reset.
        bool fire = false;
        if (t.parameter.empty()) {
            fire = normalizedTime_ >= 1.0f;
        } else if (const Parameter* p = FindParam(t.parameter)) {
            fire = p->trigger ? p->value != 0.0f : (p->value != 0.0f) == t.boolValue;
            if (fire && p->trigger) Param(t.parameter).value = 0.0f;
        }
        if (fire) {
            if (const AnimatorState* next = FindState(t.to)) Enter(*next);
            break;
        }
    }
}

const Animator::Parameter* Animator::FindParam(std::string_view name) const {
    for (const Parameter& p : parameters_)
        if (p.name == name) return &p;
    return nullptr;
}

// Adds the parameter when missing. The reference holds only until another name is added, since the
// vector may reallocate.
Animator::Parameter& Animator::Param(std::string_view name) {
    for (Parameter& p : parameters_)
        if (p.name == name) return p;
    parameters_.push_back({std::string(name), 0.0f, false});
    return parameters_.back();
}

void Animator::SetBool(std::string_view name, bool value) { Param(name).value = value ? 1.0f : 0.0f; }
bool Animator::GetBool(std::string_view name) const {
    const Parameter* p = FindParam(name);
    return p && p->value != 0.0f;
}
void Animator::SetTrigger(std::string_view name) {
    Parameter& p = Param(name);
    p.trigger = true;
    p.value = 1.0f;
}
// The trigger mark matters even when clearing: as a plain parameter, 0 would satisfy a transition
// with boolValue false.
void Animator::ResetTrigger(std::string_view name) {
    Parameter& p = Param(name);
    p.trigger = true;
    p.value = 0.0f;
}
bool Animator::GetTrigger(std::string_view name) const { return GetBool(name); }
void Animator::SetFloat(std::string_view name, float value) { Param(name).value = value; }
float Animator::GetFloat(std::string_view name) const {
    const Parameter* p = FindParam(name);
    return p ? p->value : 0.0f;
}
void Animator::SetInteger(std::string_view name, int value) { Param(name).value = static_cast<float>(value); }
// Truncates toward zero: a stored 2.9 reads as 2.
int Animator::GetInteger(std::string_view name) const { return static_cast<int>(GetFloat(name)); }

}  // namespace squish
