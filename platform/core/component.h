// Components: the behaviour attached to a scene object, the steps the engine calls on it, and
// the table of operations it publishes by name (for buttons, messages and delayed calls).
//
// component.cpp holds what needs only the component; the members that reach its object or the
// engine (transform, engine, enabling, routines, delayed calls) are in engine.cpp.
#pragma once

#include <concepts>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <type_traits>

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

// The kinds of component the engine and the front end look up every frame, one bit each. A
// component's kinds are fixed when it is attached (AddComponent knows its type), so these
// look-ups test a bit instead of running a dynamic_cast over every component of the scene.
// Every other type is still found by dynamic_cast.
namespace kind {
inline constexpr std::uint32_t kUiBehaviour = 1u << 0;
inline constexpr std::uint32_t kGraphic = 1u << 1;
inline constexpr std::uint32_t kImage = 1u << 2;
inline constexpr std::uint32_t kText = 1u << 3;
inline constexpr std::uint32_t kSelectable = 1u << 4;
inline constexpr std::uint32_t kCanvasGroup = 1u << 5;
inline constexpr std::uint32_t kRectMask2D = 1u << 6;
inline constexpr std::uint32_t kCanvas = 1u << 7;
inline constexpr std::uint32_t kRectTransform = 1u << 8;
inline constexpr std::uint32_t kCamera = 1u << 9;
inline constexpr std::uint32_t kLight = 1u << 10;
inline constexpr std::uint32_t kRenderer = 1u << 11;
inline constexpr std::uint32_t kMeshRenderer = 1u << 12;
inline constexpr std::uint32_t kSpriteRenderer = 1u << 13;
inline constexpr std::uint32_t kParticleSystem = 1u << 14;
inline constexpr std::uint32_t kMeshFilter = 1u << 15;
}  // namespace kind

// In the body of a component class whose look-ups are hot: `Type` gets the bit `bit` on top of
// the kinds of `Base` (a class derived from `Type` without a bit of its own inherits them).
#define SQUISH_COMPONENT_KIND(Type, Base, bit)       \
    using KindOwner = Type;                          \
    static constexpr std::uint32_t kKindBit = (bit); \
    static constexpr std::uint32_t kKinds = Base::kKinds | (bit)

class Component;

// `T` has a kind bit of its own (not one inherited from a tagged base).
template <class T>
concept TaggedComponent = requires {
    typename T::KindOwner;
    T::kKindBit;
}
&&std::same_as<typename T::KindOwner, std::remove_cv_t<T>>;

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

    // The kind bits this component was attached with (none for a type without a bit).
    static constexpr std::uint32_t kKinds = 0;
    [[nodiscard]] std::uint32_t kinds() const { return kinds_; }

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
    std::uint32_t kinds_ = 0;
};

// dynamic_cast<T*>(c), by the kind bit when `T` has one.
template <class T>
[[nodiscard]] T* ComponentCast(Component* c) {
    if constexpr (TaggedComponent<T>)
        return c && (c->kinds() & T::kKindBit) ? static_cast<T*>(c) : nullptr;
    else
        return dynamic_cast<T*>(c);
}
template <class T>
[[nodiscard]] const T* ComponentCast(const Component* c) {
    return ComponentCast<T>(const_cast<Component*>(c));
}

}  // namespace squish
