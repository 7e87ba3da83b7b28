// Scene objects: a name, a tag, a layer, a transform and the components attached to it.
//
// game_object.cpp holds what needs only the object and its components; SetActive and attaching a
// component start the engine's lifecycle steps, so they are in engine.cpp.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/transform.h"

namespace squish {

class Engine;

class GameObject {
public:
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject();

    std::string name;
    std::string tag = "Untagged";
    int layer = 0;  // 0..31; layer 2 is "ignore ray casts"

    [[nodiscard]] Transform& transform() { return transform_; }
    [[nodiscard]] const Transform& transform() const { return transform_; }
    [[nodiscard]] Engine& engine() const { return *engine_; }
    [[nodiscard]] bool activeSelf() const { return activeSelf_; }
    // Inline: every step of the frame asks it of every component's object.
    [[nodiscard]] bool activeInHierarchy() const {
        for (const Transform* t = &transform_; t; t = t->parent_)
            if (!t->owner_->activeSelf_) return false;
        return true;
    }
    void SetActive(bool active);

    // Adds a component. In a CreationBatch its Awake waits for the batch to end.
    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *component;
        static_cast<Component&>(ref).kinds_ = T::kKinds;
        Attach(std::move(component));
        return ref;
    }
    template <class T>
    [[nodiscard]] T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = ComponentCast<T>(c.get()); t && !c->destroyMarked_) return t;
        return nullptr;
    }
    template <class T>
    [[nodiscard]] std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = ComponentCast<T>(c.get()); t && !c->destroyMarked_) out.push_back(t);
        return out;
    }
    // This object first, then its descendants depth first; inactive ones too when asked.
    template <class T>
    [[nodiscard]] T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (Transform* child : transform_.children_)
            if (T* t = child->gameObject().template GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    [[nodiscard]] const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Runs the published operation `message` on every component of this object that publishes
    // it; none publishing it is not an error. Returns how many components ran it.
    int SendMessage(std::string_view message);
    [[nodiscard]] bool CompareTag(std::string_view t) const { return tag == t; }
    [[nodiscard]] bool persistent() const { return persistent_; }
    [[nodiscard]] std::shared_ptr<const Liveness> LifeToken() const { return life_; }

private:
    friend class Engine;
    friend class Transform;
    GameObject(Engine& engine, std::string objectName);
    void Attach(std::unique_ptr<Component> component);

    Engine* engine_;
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
    std::shared_ptr<Liveness> life_ = std::make_shared<Liveness>();
    bool activeSelf_ = true;
    bool persistent_ = false;
    bool destroyMarked_ = false;
};

}  // namespace squish
