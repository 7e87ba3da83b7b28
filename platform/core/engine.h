// Time, screen, systems, scenes, creation batches and the engine that runs the frame; and, by
// including them, the parts the engine runs: weak references (ref.h), transforms (transform.h),
// routines (routine.h), components (component.h) and scene objects (game_object.h).
// The frame's steps and a component's lifecycle are written down once, in platform/engine.h.
//
// engine.cpp also holds the members of those parts that reach up to their object or to the
// engine (re-parenting, activation, enabling, routines and delayed calls, the routine waits): a
// part's own source cannot include this header, which is built on it.
#pragma once

#include <cassert>
#include <functional>
#include <memory>
#include <mutex>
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
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/input.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"
#include "platform/core/storage.h"
#include "platform/core/transform.h"

namespace squish {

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
// it; each step is called at its place in the frame order (platform/engine.h).
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    // Once, when GetSystem creates it: a system that needs its engine keeps it from here.
    virtual void Attached(Engine&) {}
    virtual void PointerStep(Engine&) {}
    virtual void ContactStep(Engine&) {}
    virtual void UpdateStep(Engine&) {}  // after every component's Update (ad networks, tweens)
    virtual void AfterLateStep(Engine&) {}
    virtual void EndOfFrameStep(Engine&) {}  // last in the frame (the analytics log is written)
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

// Holds back creation steps until it goes out of scope (see the lifecycle in platform/engine.h).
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
            if (Live(c, includeInactive))
                if (auto* t = ComponentCast<T>(c)) return t;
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
            if (Live(c, includeInactive))
                if (auto* t = ComponentCast<T>(c)) out.push_back(t);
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
        T& made = static_cast<T&>(*systems_.back());
        made.Attached(*this);
        return made;
    }
    template <class T>
    [[nodiscard]] T* FindSystem() const {
        for (auto& s : systems_)
            if (auto* t = dynamic_cast<T*>(s.get())) return t;
        return nullptr;
    }

    // ---- main-thread queue
    // Queues `call` to run on the main thread at step 7 (after the routines and delayed calls),
    // in the order posted; a call posted while the queue runs waits for the next frame. Any
    // thread may post (the first ad network hands its events to the game this way). A call
    // that reaches a component checks a Ref<> to it inside the call, on the main thread. Calls
    // still queued when the engine is destroyed are dropped unrun.
    void Post(std::function<void()> call);

    // ---- application
    void Quit() { quitRequested_ = true; }
    [[nodiscard]] bool quitRequested() const { return quitRequested_; }
    // Opens a link in the device's browser: an https: link is logged, remembered and handed to
    // `urlOpener`; any other is refused with one error line and not opened.
    void OpenURL(std::string_view url);
    // Set by a front end that can open links (the desktop window runs the system's opener);
    // none, headless: the link is only logged and remembered.
    std::function<void(const std::string& url)> urlOpener;
    [[nodiscard]] const std::vector<std::string>& openedUrls() const { return openedUrls_; }

    // Writes the preference store if it changed (also done at the end of every frame and at exit).
    void SaveState();

    // ---- used by components and objects (not by game code)
    void StartRoutine(Component& owner, Routine routine);
    void StopRoutines(const Component& owner);
    void AddInvoke(Component& owner, std::string_view operation, float delay, float repeatRate);
    void CancelInvokes(const Component& owner, std::string_view operation);
    [[nodiscard]] bool HasInvoke(const Component& owner, std::string_view operation) const;
    // True while a routine, a delayed call, a posted call or a scene load waits for a later
    // frame: a front end that idles must keep stepping frames for them.
    [[nodiscard]] bool HasScheduledWork() const;
    [[nodiscard]] int frameCount() const { return time.frameCount; }

private:
    friend class GameObject;
    friend class Component;
    friend class Transform;
    friend class CreationBatch;

    // A component the look-ups see, tested before its type: the cast is the dearer test.
    static bool Live(const Component* c, bool includeInactive) {
        return c && !c->destroyMarked_ && (includeInactive || c->gameObject().activeInHierarchy());
    }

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
    void RunPosted();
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
    mutable std::mutex postMutex_;                // guards posted_
    std::vector<std::function<void()>> posted_;   // filled from any thread
    std::vector<std::function<void()>> running_;  // main thread: the calls being run (reused)
    std::vector<GameObject*> activationStack_;    // objects still to visit on an activation change (reused)
};

}  // namespace squish
