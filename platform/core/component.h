// Components: the behaviour attached to a scene object, the steps the engine calls on it, and
// the table of operations it publishes by name (for buttons, messages and delayed calls).
//
// component.cpp holds what needs only the component; the members that reach its object or the
// engine (transform, engine, enabling, routines, delayed calls) are in engine.cpp.
#pragma once

#include <memory>
#include <span>
#include <string_view>

#include "platform/core/ref.h"
#include "platform/core/routine.h"

namespace squish {

class Component;
class Engine;
class GameObject;
class Transform;

// A public operation without arguments, published by name for buttons and messages.
struct Operation {
    std::string_view name;
    void (*call)(Component&);
};

// Publishes operations of `T` in its Operations() table, inside a function body or outside the
// class (where `T` is complete; an initializer in the class body is not portable):
//   std::span<const Operation> Operations() const override {
//       static constexpr Operation kOps[] = {SQUISH_OP(Paused_Menu, Resume)};
//       return kOps;
//   }
#define SQUISH_OP(Type, Name)                                                \
    ::squish::Operation {                                                    \
#Name, [](::squish::Component & c) { static_cast<Type&>(c).Name(); } \
    }

struct Collision;

class Component {
public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component();

    [[nodiscard]] GameObject& gameObject() const { return *owner_; }
    [[nodiscard]] Transform& transform() const;
    [[nodiscard]] Engine& engine() const;
    [[nodiscard]] bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    [[nodiscard]] bool isActiveAndEnabled() const;

    // Routines: the routine runs at once up to its first co_await.
    void StartCoroutine(Routine routine);
    void StopAllCoroutines();
    // Delayed call of a published operation after `seconds` of game time (repeating every
    // `repeatRate` seconds when it is above 0).
    void Invoke(std::string_view operation, float seconds, float repeatRate = 0.0f);
    void CancelInvoke();
    void CancelInvoke(std::string_view operation);
    [[nodiscard]] bool IsInvoking(std::string_view operation) const;

    // The operations this component publishes by name; empty by default.
    [[nodiscard]] virtual std::span<const Operation> Operations() const { return {}; }
    // Runs the published operation `name`; false when this component does not publish it.
    bool Call(std::string_view name);

    [[nodiscard]] std::shared_ptr<const Liveness> LifeToken() const { return life_; }

    // Steps the engine calls; override the ones a component needs.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // A contact with another collider began (see physics.h).
    virtual void OnCollisionEnter(const Collision&) {}
    // Pointer notifications on this object's collider (see physics.h).
    virtual void OnMouseEnter() {}
    virtual void OnMouseExit() {}
    virtual void OnMouseDown() {}
    virtual void OnMouseDrag() {}
    virtual void OnMouseUp() {}

private:
    friend class Engine;
    friend class GameObject;
    GameObject* owner_ = nullptr;
    std::shared_ptr<Liveness> life_ = std::make_shared<Liveness>();
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;    // OnEnable ran and OnDisable has not
    bool creationPending_ = false;  // waiting for the end of a CreationBatch
    bool destroyMarked_ = false;
};

}  // namespace squish
