// Animators as state machines: named states, an entered state, parameters and transitions. A
// state plays a short timeline: curves of key values (positions, scales, rotations, sprite alphas,
// or interface sizes and alphas through ui/animator_curves.h) on the animator's object or its
// descendants, sampled every frame; it may also carry a callback that poses the object.
// Switching states is immediate: the new state's values at its time 0 apply at once.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/engine.h"

namespace squish {

// What a curve animates. Custom curves set their value through `apply` (the interface's sizes and
// alphas, which live above this layer).
enum class AnimatedProperty {
    LocalPosition,     // Transform.localPosition
    LocalScale,        // Transform.localScale
    LocalEulerAngles,  // Transform.localRotation from Euler angles in degrees (x, y, z)
    SpriteAlpha,       // SpriteRenderer.color.a, from the key's x
    Custom,
};

struct AnimatorKey {
    float time = 0.0f;  // s from the start of the state (at speed 1)
    Vector3 value;      // one-number properties read x
};

// Key values of one property of one object, linearly interpolated between keys and held before
// the first and after the last.
struct AnimatorCurve {
    // The object: "" is the animator's own, "Child" a child of it, "Child/Grandchild" deeper. A
    // path that names no object leaves the curve out, with one error line when the state starts.
    std::string path;
    AnimatedProperty property = AnimatedProperty::LocalPosition;
    std::vector<AnimatorKey> keys;                      // in time order
    std::function<void(GameObject&, Vector3)> apply{};  // Custom only

    [[nodiscard]] Vector3 Sample(float seconds) const;
};

struct AnimatorState {
    std::string name;
    float length = 1.0f;  // s of one play of the state at speed 1
    bool loop = false;
    // Called when the state is entered and every frame while it plays, with the normalised time
    // (0 at entry, 1 at the end of one play; a looping state keeps counting past 1, another one
    // stays at 1).
    std::function<void(GameObject&, float normalizedTime)> pose;
    std::vector<AnimatorCurve> curves{};  // the state's timeline; `length` is its duration
};

// Leaves `from` ("" = any state) for `to` when the condition holds: a trigger that is set (and
// is then consumed), a bool parameter equal to `boolValue`, or, with an empty parameter, the end
// of `from` (normalised time >= 1).
struct AnimatorTransition {
    std::string from;
    std::string to;
    std::string parameter;
    bool boolValue = true;
};

class Animator : public Component {
public:
    std::vector<AnimatorState> states;  // the first is the default state
    std::vector<AnimatorTransition> transitions;
    float speed = 1.0f;

    // Enters `stateName` at once (normalised time 0). An unknown name logs an error naming the
    // state and the object, and changes nothing.
    void Play(std::string_view stateName);
    [[nodiscard]] bool HasState(std::string_view stateName) const;
    [[nodiscard]] const std::string& currentState() const { return current_; }
    [[nodiscard]] bool IsInState(std::string_view stateName) const { return current_ == stateName; }
    [[nodiscard]] float normalizedTime() const { return normalizedTime_; }

    void SetBool(std::string_view name, bool value);
    [[nodiscard]] bool GetBool(std::string_view name) const;
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    [[nodiscard]] bool GetTrigger(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    [[nodiscard]] float GetFloat(std::string_view name) const;
    void SetInteger(std::string_view name, int value);
    [[nodiscard]] int GetInteger(std::string_view name) const;

    void Awake() override;
    void Update() override;

private:
    struct Parameter {
        std::string name;
        float value = 0.0f;  // bool and trigger: 0 or 1
        bool trigger = false;
    };
    Parameter& Param(std::string_view name);
    [[nodiscard]] const Parameter* FindParam(std::string_view name) const;
    void Enter(const AnimatorState& state);
    void Apply(const AnimatorState& state, bool entering);
    [[nodiscard]] const AnimatorState* FindState(std::string_view stateName) const;

    std::vector<Parameter> parameters_;
    std::string current_;
    float normalizedTime_ = 0.0f;
};

}  // namespace squish
