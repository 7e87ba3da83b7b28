// Scene objects, transforms, components, routines, scenes and the engine that runs the frame.
// The frame's steps and a component's lifecycle are written down once, in platform/engine.h.
#pragma once

#include <cassert>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/base/coroutine.h"
#include "platform/base/log.h"
#include "platform/base/math.h"
#include "platform/base/random.h"
#include "platform/core/input.h"
#include "platform/core/storage.h"

namespace squish {

class Engine;
class GameObject;
class Component;

// =============================================================================================
// Weak references
// =============================================================================================

// Shared by an object or component and every reference to it; cleared when it is destroyed.
struct Liveness {
    bool alive = true;
};

// A reference that reads as none once its target is destroyed. It never keeps the target alive.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : target_(target), life_(target ? target->LifeToken() : nullptr) {}
    Ref(T& target) : Ref(&target) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(other.get()) {}

    [[nodiscard]] T* get() const { return life_ && life_->alive ? target_ : nullptr; }
    T* operator->() const {
        T* t = get();
        assert(t && "dereferenced a Ref whose target is gone: test it with `if (ref)` first");
        return t;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }

private:
    T* target_ = nullptr;
    std::shared_ptr<const Liveness> life_;
};

// =============================================================================================
// Transform
// =============================================================================================

class Transform {
public:
    Vector3 localPosition;
    Quaternion localRotation;
    Vector3 localScale = Vector3::One();

    [[nodiscard]] GameObject& gameObject() const { return *owner_; }
    [[nodiscard]] Transform* parent() const { return parent_; }
    // Keeps the local values (not the world pose). Appends to the new parent's children.
    void SetParent(Transform* newParent);
    [[nodiscard]] int childCount() const { return static_cast<int>(children_.size()); }
    [[nodiscard]] Transform& GetChild(int index) const { return *children_.at(static_cast<size_t>(index)); }
    [[nodiscard]] int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    [[nodiscard]] Transform* Find(std::string_view childName) const;  // direct children only

    [[nodiscard]] Matrix4x4 localToWorldMatrix() const;
    [[nodiscard]] Matrix4x4 worldToLocalMatrix() const;
    [[nodiscard]] Vector3 position() const;
    void SetPosition(Vector3 worldPosition);
    [[nodiscard]] Quaternion rotation() const;
    void SetRotation(Quaternion worldRotation);
    [[nodiscard]] Vector3 lossyScale() const;

    [[nodiscard]] Vector3 TransformPoint(Vector3 localPoint) const;
    // World point into this transform's local frame: inverse translation, rotation, scale.
    [[nodiscard]] Vector3 InverseTransformPoint(Vector3 worldPoint) const;
    [[nodiscard]] Vector3 TransformDirection(Vector3 localDirection) const;
    [[nodiscard]] Vector3 forward() const { return TransformDirection(Vector3::Forward()); }

private:
    friend class GameObject;
    friend class Engine;
    GameObject* owner_ = nullptr;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
};

// =============================================================================================
// Routines (C++20 coroutines)
// =============================================================================================

struct NextFrame {};
struct EndOfFrame {};
struct Seconds {
    float seconds = 0.0f;  // game time: stands still while the time scale is 0
};
class AsyncOperation;

// A resumable routine owned by a component: write `Routine Blink() { co_await Seconds{0.5f}; }`
// and pass it to Component::StartCoroutine.
class Routine {
public:
    enum class WaitKind { None, NextFrame, Seconds, EndOfFrame, Async };
    struct promise_type {
        WaitKind wait = WaitKind::None;
        float resumeAt = 0.0f;  // game time, for Seconds
        int waitFrame = 0;      // frame in which the routine suspended
        std::shared_ptr<AsyncOperation> async;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        co::suspend_always initial_suspend() noexcept { return {}; }
        co::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { throw; }
        co::suspend_always await_transform(NextFrame);
        co::suspend_always await_transform(EndOfFrame);
        co::suspend_always await_transform(Seconds s);
        co::suspend_always await_transform(std::shared_ptr<AsyncOperation> op);
    };
    using Handle = co::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    [[nodiscard]] Handle Release() { return std::exchange(handle_, {}); }

private:
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

// A background scene load; isDone turns true on a later frame, once the scene is in place.
class AsyncOperation {
public:
    [[nodiscard]] bool isDone() const { return done_; }

private:
    friend class Engine;
    bool done_ = false;
};

// =============================================================================================
// Components
// =============================================================================================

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

// =============================================================================================
// Scene objects
// =============================================================================================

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
    [[nodiscard]] bool activeInHierarchy() const;
    void SetActive(bool active);

    // Adds a component. In a CreationBatch its Awake waits for the batch to end.
    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *component;
        Attach(std::move(component));
        return ref;
    }
    template <class T>
    [[nodiscard]] T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyMarked_) return t;
        return nullptr;
    }
    template <class T>
    [[nodiscard]] std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyMarked_) out.push_back(t);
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

// =============================================================================================
// Time, screen, systems, scenes
// =============================================================================================

struct Time {
    float deltaTime = 0.0f;          // s, scaled and capped: what the game steps with
    float unscaledDeltaTime = 0.0f;  // s, capped, not scaled
    float time = 0.0f;               // s of game time since start (scaled)
    float unscaledTime = 0.0f;       // s since start
    float timeScale = 1.0f;
    float maximumDeltaTime = 1.0f / 3.0f;
    int frameCount = 0;
    int targetFrameRate = -1;  // frames per second the front end aims for; -1 = its default
};

struct Screen {
    int width = 1280;  // px
    int height = 720;  // px
    float dpi = 96.0f;
    int sleepTimeout = -2;  // -1 never sleep, -2 system setting
};

// A subsystem hooked into the frame (physics, user interface, mesh modifiers). The engine owns
// it; each step is called at its place in the frame order above.
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    virtual void PointerStep(Engine&) {}
    virtual void ContactStep(Engine&) {}
    virtual void AfterLateStep(Engine&) {}
    // Called before a component is destroyed, so the system can forget it.
    virtual void Forget(Component&) {}
};

// A template of objects: makes one copy (an object with its children and components, fields set)
// under `parent` and returns its root. Instantiate runs it as a CreationBatch, so the copy's
// creation steps see the template's field values.
using Prefab = std::function<GameObject&(Engine&, Transform* parent)>;

struct SceneEntry {
    std::string name;
    std::function<void(Engine&)> build;  // creates the scene's objects with their field values
};

struct SceneInfo {
    std::string name;
    int buildIndex = -1;
};

// Holds back creation steps until it goes out of scope (see the lifecycle note above).
class CreationBatch {
public:
    explicit CreationBatch(Engine& engine);
    ~CreationBatch();
    CreationBatch(const CreationBatch&) = delete;
    CreationBatch& operator=(const CreationBatch&) = delete;

private:
    Engine& engine_;
};

// =============================================================================================
// Engine
// =============================================================================================

class Engine {
public:
    // `dataFolder` holds the preference store and the game's files. Empty: a fresh temporary
    // folder, removed with the engine (the program passes DefaultDataFolder() explicitly, so no
    // test ever touches the player's own folder).
    explicit Engine(std::string dataFolder = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine of this process; game code without a component at hand (static helpers) uses it.
    [[nodiscard]] static Engine& Current();
    [[nodiscard]] static bool HasCurrent();

    Time time;
    Screen screen;
    Input input;
    Random random;

    [[nodiscard]] PreferenceStore& prefs() { return *prefs_; }
    [[nodiscard]] const std::string& dataFolder() const { return dataFolder_; }

    // ---- frames
    void RunFrame(float realDeltaSeconds);
    void UpdateFrame(float realDeltaSeconds);  // steps 1-8
    void FinishFrame();                        // steps 10-11
    std::function<void()> render;              // step 9, set by the front end

    // ---- objects
    GameObject& CreateObject(std::string name, Transform* parent = nullptr);
    // A new copy of `prefab` under `parent`; its creation steps have run when this returns (if it
    // is active). The second form places the copy's root first (local to `parent`).
    GameObject& Instantiate(const Prefab& prefab, Transform* parent = nullptr);
    GameObject& Instantiate(const Prefab& prefab, Vector3 position, Quaternion rotation, Transform* parent = nullptr);
    // Marks for removal at the end of the frame, with its children and components.
    void Destroy(GameObject& object);
    void Destroy(Component& component);
    void DontDestroyOnLoad(GameObject& object);
    // The first active object with this name; nullptr when none.
    [[nodiscard]] GameObject* Find(std::string_view name) const;
    [[nodiscard]] std::vector<GameObject*> RootObjects() const;
    [[nodiscard]] std::vector<GameObject*> Objects() const;
    template <class T>
    [[nodiscard]] T* FindObjectOfType(bool includeInactive = false) const {
        for (Component* c : order_)
            if (auto* t = dynamic_cast<T*>(c))
                if (!c->destroyMarked_ && (includeInactive || c->gameObject().activeInHierarchy())) return t;
        return nullptr;
    }
    template <class T>
    [[nodiscard]] std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        FindObjectsOfType(out, includeInactive);
        return out;
    }
    // The same into `out` (cleared first): a per-frame caller keeps its vector and allocates nothing.
    template <class T>
    void FindObjectsOfType(std::vector<T*>& out, bool includeInactive = false) const {
        out.clear();
        for (Component* c : order_)
            if (auto* t = dynamic_cast<T*>(c))
                if (!c->destroyMarked_ && (includeInactive || c->gameObject().activeInHierarchy())) out.push_back(t);
    }

    // ---- scenes
    void SetBuildScenes(std::vector<SceneEntry> scenes);
    [[nodiscard]] const std::vector<SceneEntry>& buildScenes() const { return scenes_; }
    [[nodiscard]] int BuildIndexOf(std::string_view name) const;  // -1 when not in the build
    // Replaces the scene at the end of this frame. Unknown names log an error and do nothing.
    void LoadScene(std::string_view name);
    void LoadScene(int buildIndex);
    // Replaces the scene at the end of the next frame; isDone is true from then on.
    std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
    // Replaces the scene right now (start-up, tests). Not from inside a frame.
    void LoadSceneNow(std::string_view name);
    void LoadSceneNow(int buildIndex);
    [[nodiscard]] const SceneInfo& activeScene() const { return activeScene_; }

    // ---- systems
    template <class T>
    T& GetSystem() {
        for (auto& s : systems_)
            if (auto* t = dynamic_cast<T*>(s.get())) return *t;
        systems_.push_back(std::make_unique<T>());
        return static_cast<T&>(*systems_.back());
    }
    template <class T>
    [[nodiscard]] T* FindSystem() const {
        for (auto& s : systems_)
            if (auto* t = dynamic_cast<T*>(s.get())) return t;
        return nullptr;
    }

    // ---- application
    void Quit() { quitRequested_ = true; }
    [[nodiscard]] bool quitRequested() const { return quitRequested_; }
    // Links go to the front end (browser); here they are logged and remembered.
    void OpenURL(std::string_view url);
    [[nodiscard]] const std::vector<std::string>& openedUrls() const { return openedUrls_; }

    // Writes the preference store if it changed (also done at the end of every frame and at exit).
    void SaveState();

    // ---- used by components and objects (not by game code)
    void StartRoutine(Component& owner, Routine routine);
    void StopRoutines(const Component& owner);
    void AddInvoke(Component& owner, std::string_view operation, float delay, float repeatRate);
    void CancelInvokes(const Component& owner, std::string_view operation);
    [[nodiscard]] bool HasInvoke(const Component& owner, std::string_view operation) const;
    [[nodiscard]] int frameCount() const { return time.frameCount; }

private:
    friend class GameObject;
    friend class Component;
    friend class Transform;
    friend class CreationBatch;

    struct RoutineSlot {
        Ref<Component> owner;
        const Component* ownerAddress = nullptr;  // to match the owner after it is gone
        Routine::Handle handle;
        bool running = false;
        bool stopRequested = false;  // stopped while running: destroyed once it suspends
    };
    struct InvokeSlot {
        Ref<Component> owner;
        std::string operation;
        float dueAt = 0.0f;
        float repeatRate = 0.0f;
        bool cancelled = false;
    };
    struct PendingLoad {
        int buildIndex = -1;
        int requestedFrame = 0;
        std::shared_ptr<AsyncOperation> async;  // null for a plain end-of-frame load
    };

    void Register(Component& component);
    void OnActivationChanged(GameObject& object, bool wasActive);
    void Activate(Component& c);
    void Deactivate(Component& c);
    void RunCreation(Component& c);
    void EndBatch();
    void Resume(RoutineSlot& slot);
    bool Ready(const RoutineSlot& slot, bool endOfFrame) const;
    void ResumeRoutines(bool endOfFrame);
    void RunInvokes();
    void MarkDestroy(GameObject& object);
    void DestroyMarked();
    void DestroyNow(GameObject& object);
    void DestroyComponentNow(Component& c);
    void ApplySceneLoad();
    void BuildScene(int buildIndex);
    bool ValidIndex(int buildIndex, std::string_view what) const;

    std::string dataFolder_;
    bool ownsDataFolder_ = false;  // a temporary folder made because none was given
    std::unique_ptr<PreferenceStore> prefs_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Component*> order_;  // every live component, in creation order
    std::vector<Component*> pendingCreation_;
    int batchDepth_ = 0;
    bool destroyPending_ = false;
    std::vector<std::unique_ptr<RoutineSlot>> routines_;  // stable addresses while resuming
    std::vector<InvokeSlot> invokes_;
    std::vector<std::unique_ptr<EngineSystem>> systems_;
    std::vector<SceneEntry> scenes_;
    SceneInfo activeScene_;
    std::vector<PendingLoad> pendingLoads_;
    bool inFrame_ = false;
    bool quitRequested_ = false;
    std::vector<std::string> openedUrls_;
};

}  // namespace squish
