/*
 * Runs a frame-stepped world of scene objects: it creates them, drives their components' lifecycle
 * steps, resumes routines and delayed calls, swaps scenes and frees what was marked for removal.
 * UpdateFrame moves the clock and walks order_, the creation-ordered component list; FinishFrame
 * then does the removals and scene loads, so the update passes don't have components freed under
 * them. Creation steps go through Activate, at once or when the outermost CreationBatch closes.
 * Routine, delayed-call and component entries are emptied or marked first and compacted later,
 * because game code called from a loop may re-enter the engine.
 */
#include "platform/core/engine.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <system_error>

namespace squish {

namespace {
// Set by the constructor and again by each UpdateFrame, cleared by the destructor. With two
// engines alive, stepping one makes it the current one.
Engine* gCurrent = nullptr;

// mkdtemp replaces the X's in the buffer itself and returns a pointer into it, or null on failure;
// the return copies the text out before the buffer goes. The fallback name is not created here:
// the constructor passes it to EnsureFolder.
std::string MakeTemporaryFolder() {
    std::error_code ec;
    std::filesystem::path base = std::filesystem::temp_directory_path(ec);
    if (ec) base = "/tmp";
    std::string pattern = (base / "squish-engine-XXXXXX").string();
    if (char* made = mkdtemp(pattern.data())) return made;
    return (base / "squish-engine").string();
}
}  // namespace

// =============================================================================================
// The parts' members that reach up to their object or to the engine
// =============================================================================================
// The parts' own sources (transform.cpp, component.cpp, game_object.cpp) hold the rest. These
// need engine.h, which is built on the parts, so a part's own source may not include it: the
// units of platform/ depend one way only (tools/check_includes.py). The frame's loops inline
// Component::isActiveAndEnabled from here.

// ---- routines: a wait records the frame and the game time that Engine::Ready reads back

co::suspend_always Routine::promise_type::await_transform(NextFrame) {
    wait = WaitKind::NextFrame;
    waitFrame = Engine::Current().frameCount();
    return {};
}

co::suspend_always Routine::promise_type::await_transform(EndOfFrame) {
    wait = WaitKind::EndOfFrame;
    waitFrame = Engine::Current().frameCount();
    return {};
}

co::suspend_always Routine::promise_type::await_transform(Seconds s) {
    Engine& e = Engine::Current();
    wait = WaitKind::Seconds;
    waitFrame = e.frameCount();
    // Scaled game time: asked at time 2.0, a wait of 0.5 gives 2.5. While timeScale is 0 the clock
    // stands still and so does the wait.
    resumeAt = e.time.time + s.seconds;
    return {};
}

co::suspend_always Routine::promise_type::await_transform(std::shared_ptr<AsyncOperation> op) {
    wait = WaitKind::Async;
    waitFrame = Engine::Current().frameCount();
    async = std::move(op);
    return {};
}

// ---- transform: a new parent may change the activation; children by their object's name

void Transform::SetParent(Transform* newParent) {
    // Also keeps the sibling order: setting the same parent again doesn't move the object to the
    // end of the list.
    if (newParent == parent_) return;
    for (Transform* p = newParent; p; p = p->parent_)
        assert(p != this && "SetParent would make an object its own ancestor; pick another parent");
    // Must be read before the links change, since activity depends on the ancestors.
    // OnActivationChanged compares it with the state under the new parent.
    bool wasActive = owner_->activeInHierarchy();
    if (parent_) std::erase(parent_->children_, this);
    parent_ = newParent;
    if (parent_) parent_->children_.push_back(this);
    owner_->engine().OnActivationChanged(*owner_, wasActive);
}

// Looks at direct children only, inactive ones included; the first match in sibling order wins.
Transform* Transform::Find(std::string_view childName) const {
    for (Transform* c : children_)
        if (c->owner_->name == childName) return c;
    return nullptr;
}

// ---- component: its object, enabling, routines and delayed calls

Transform& Component::transform() const { return owner_->transform(); }
Engine& Component::engine() const { return owner_->engine(); }

bool Component::isActiveAndEnabled() const { return enabled_ && owner_->activeInHierarchy(); }

// Before Awake, or while the object is inactive, only the flag changes and a later Activate acts
// on it. enabledCalled_ keeps OnEnable and OnDisable strictly alternating: SetEnabled(false)
// inside Awake calls nothing here, and Activate then finds enabled_ false and skips OnEnable.
void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (!awoken_ || !owner_->activeInHierarchy() || destroyMarked_) return;
    if (enabled && !enabledCalled_) {
        enabledCalled_ = true;
        OnEnable();
    } else if (!enabled && enabledCalled_) {
        enabledCalled_ = false;
        OnDisable();
    }
}

void Component::StartCoroutine(Routine routine) { engine().StartRoutine(*this, std::move(routine)); }
void Component::StopAllCoroutines() { engine().StopRoutines(*this); }

void Component::Invoke(std::string_view operation, float seconds, float repeatRate) {
    engine().AddInvoke(*this, operation, seconds, repeatRate);
}
// The empty name matches every operation of this component.
void Component::CancelInvoke() { engine().CancelInvokes(*this, {}); }
void Component::CancelInvoke(std::string_view operation) { engine().CancelInvokes(*this, operation); }
bool Component::IsInvoking(std::string_view operation) const { return engine().HasInvoke(*this, operation); }

// ---- scene object: activation, and attaching a component registers it

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    bool wasActive = activeInHierarchy();
    activeSelf_ = active;
    engine_->OnActivationChanged(*this, wasActive);
}

// The component joins its object's list before Register, because Register may run Awake at once,
// and Awake may look for its object or its sibling components.
void GameObject::Attach(std::unique_ptr<Component> component) {
    component->owner_ = this;
    components_.push_back(std::move(component));
    engine_->Register(*components_.back());
}

// =============================================================================================
// CreationBatch
// =============================================================================================

CreationBatch::CreationBatch(Engine& engine) : engine_(engine) { ++engine_.batchDepth_; }
CreationBatch::~CreationBatch() {
    if (--engine_.batchDepth_ == 0) engine_.EndBatch();
}

// =============================================================================================
// Engine: set-up
// =============================================================================================

Engine::Engine(std::string dataFolder) {
    if (dataFolder.empty()) {
        dataFolder = MakeTemporaryFolder();
        ownsDataFolder_ = true;
    }
    dataFolder_ = std::move(dataFolder);
    // The folder has to be there before the preference store is opened on it.
    EnsureFolder(dataFolder_);
    prefs_ = std::make_unique<PreferenceStore>(dataFolder_);
    gCurrent = this;
}

Engine::~Engine() {
    gCurrent = this;  // components' destroy steps may still ask for the engine
    SaveState();
    // Roots are enough, since MarkDestroy descends to the children; persistent objects go too.
    // This comes before systems_ is cleared because DestroyComponentNow calls Forget on each
    // system.
    for (auto& object : objects_)
        if (!object->transform_.parent_) MarkDestroy(*object);
    DestroyMarked();
    for (auto& slot : routines_)
        if (slot->handle) slot->handle.destroy();
    routines_.clear();
    systems_.clear();
    prefs_.reset();
    if (ownsDataFolder_) {
        // The error_code form reports failure without throwing, which matters in a destructor.
        std::error_code ec;
        std::filesystem::remove_all(dataFolder_, ec);
    }
    gCurrent = nullptr;
}

// The assert disappears under NDEBUG, so callers that may run without an engine must ask
// HasCurrent first.
Engine& Engine::Current() {
    assert(gCurrent && "no engine exists: create a squish::Engine before using game code");
    return *gCurrent;
}

bool Engine::HasCurrent() { return gCurrent != nullptr; }

void Engine::SaveState() {
    // FinishFrame calls this every frame; the dirty test keeps unchanged frames from writing.
    if (prefs_ && prefs_->dirty()) prefs_->Save();
}

void Engine::OpenURL(std::string_view url) {
    // Links come from the game's settings; anything but https: (file:, javascript:, a bare path
    // an opener would take for a local file) is no page of ours.
    if (!url.starts_with("https:")) {
        Log::Error("not opening '" + std::string(url) + "': only https: links are opened");
        return;
    }
    Log::Info("Opening URL " + std::string(url));
    openedUrls_.emplace_back(url);
    if (urlOpener) urlOpener(std::string(url));
}

// =============================================================================================
// Engine: objects and activation
// =============================================================================================

GameObject& Engine::CreateObject(std::string name, Transform* parent) {
    objects_.push_back(std::unique_ptr<GameObject>(new GameObject(*this, std::move(name))));
    GameObject& object = *objects_.back();
    // Parented before any component is attached, so the first Attach already sees the activation
    // inherited from the parent.
    if (parent) object.transform_.SetParent(parent);
    return object;
}

// The batch closes as the function returns, after the prefab has set its fields. If an outer batch
// is still open, the creation steps wait for that one instead.
GameObject& Engine::Instantiate(const Prefab& prefab, Transform* parent) {
    CreationBatch batch(*this);
    return prefab(*this, parent);
}

GameObject& Engine::Instantiate(const Prefab& prefab, Vector3 position, Quaternion rotation, Transform* parent) {
    CreationBatch batch(*this);
    GameObject& root = prefab(*this, parent);
    // Placed while the batch still holds the steps back, so Awake and OnEnable see the final
    // position and rotation.
    root.transform().localPosition = position;
    root.transform().localRotation = rotation;
    return root;
}

void Engine::Register(Component& c) {
    order_.push_back(&c);
    if (c.owner_->activeInHierarchy()) Activate(c);
}

// Brings a component as far as its state allows: Awake once in its life, then OnEnable if it is
// enabled and not already told so. Repeated calls do no harm, because each flag is set before the
// step it guards, so a step that re-enters here can't run itself twice.
void Engine::Activate(Component& c) {
    if (c.destroyMarked_) return;
    if (batchDepth_ > 0) {
        // Queued once even if the object is switched off and on during the batch; EndBatch checks
        // activity again.
        if (!c.creationPending_) {
            c.creationPending_ = true;
            pendingCreation_.push_back(&c);
        }
        return;
    }
    // Awake doesn't look at enabled_: a disabled component on an active object is awoken but gets
    // no OnEnable.
    if (!c.awoken_) {
        c.awoken_ = true;
        c.Awake();
        if (!c.owner_->activeInHierarchy()) return;  // Awake may have switched it off again
    }
    if (c.enabled_ && !c.enabledCalled_) {
        c.enabledCalled_ = true;
        c.OnEnable();
    }
}

// Routines stop when the object goes inactive, though not when only the component is disabled.
// Delayed calls are left in place and still fall due.
void Engine::Deactivate(Component& c) {
    if (c.enabledCalled_) {
        c.enabledCalled_ = false;
        c.OnDisable();
    }
    StopRoutines(c);
}

void Engine::OnActivationChanged(GameObject& object, bool wasActive) {
    bool nowActive = object.activeInHierarchy();
    // Switching an object under an inactive parent changes its own flag but not its effective
    // state, so no steps run.
    if (wasActive == nowActive) return;
    // Depth first, an object's components before its children, the children in their order as it
    // stood once the object's own steps had run. The stack is shared with the calls that an
    // OnEnable or OnDisable makes (each works above the part it found), so it stops allocating
    // once it has grown; it holds objects only, never references into itself.
    const size_t base = activationStack_.size();
    activationStack_.push_back(&object);
    while (activationStack_.size() > base) {
        GameObject& g = *activationStack_.back();
        activationStack_.pop_back();
        // Only objects whose own flag is on change with their parent.
        if (&g != &object && !g.activeSelf_) continue;
        // By index, with the size read each time, because a step may attach another component and
        // move the vector's storage.
        for (size_t i = 0; i < g.components_.size(); ++i) {
            Component& c = *g.components_[i];
            if (nowActive)
                Activate(c);
            else
                Deactivate(c);
        }
        const std::vector<Transform*>& children = g.transform_.children_;
        // Pushed last to first so that they pop in order: for children A and B, B goes on first,
        // then A is popped and its whole subtree visited before B.
        for (size_t i = children.size(); i-- > 0;) activationStack_.push_back(children[i]->owner_);
    }
}

// Takes the queue away before running any step, because an Awake may instantiate another prefab
// and so open and close a batch of its own. The depth is already 0 here, so components attached
// outside such a batch activate at once.
void Engine::EndBatch() {
    std::vector<Component*> pending = std::move(pendingCreation_);
    pendingCreation_.clear();
    // Cleared for the whole list first, so a component touched by an earlier one's steps can be
    // queued again in a nested batch.
    for (Component* c : pending) c->creationPending_ = false;
    // An earlier Awake in this list may have destroyed or switched off a later component, so both
    // are tested just before its turn.
    for (Component* c : pending)
        if (!c->destroyMarked_ && c->owner_->activeInHierarchy()) Activate(*c);
}

// The flag goes on the root, because BuildScene looks at roots only. Calling this on a grandchild
// therefore keeps the whole tree it belongs to.
void Engine::DontDestroyOnLoad(GameObject& object) {
    GameObject* root = &object;
    while (root->transform_.parent_) root = root->transform_.parent_->owner_;
    root->persistent_ = true;
}

GameObject* Engine::Find(std::string_view name) const {
    for (const auto& o : objects_)
        if (!o->destroyMarked_ && o->name == name && o->activeInHierarchy()) return o.get();
    return nullptr;
}

std::vector<GameObject*> Engine::RootObjects() const {
    std::vector<GameObject*> out;
    for (const auto& o : objects_)
        if (!o->destroyMarked_ && !o->transform_.parent_) out.push_back(o.get());
    return out;
}

std::vector<GameObject*> Engine::Objects() const {
    std::vector<GameObject*> out;
    for (const auto& o : objects_)
        if (!o->destroyMarked_) out.push_back(o.get());
    return out;
}

// =============================================================================================
// Engine: removal
// =============================================================================================

void Engine::Destroy(GameObject& object) { MarkDestroy(object); }

// Only this component goes, its object stays. Until DestroyMarked runs, the frame loops and
// look-ups skip it, but its memory remains valid.
void Engine::Destroy(Component& component) {
    component.destroyMarked_ = true;
    destroyPending_ = true;
}

// Nothing is freed and no step runs here, so it can be called from inside a component's own
// Update.
void Engine::MarkDestroy(GameObject& object) {
    object.destroyMarked_ = true;
    for (auto& c : object.components_) c->destroyMarked_ = true;
    for (Transform* child : object.transform_.children_) MarkDestroy(*child->owner_);
    destroyPending_ = true;
}

// Ends a component in a fixed order: OnDisable if it was told it is enabled, OnDestroy if it was
// awoken, then the systems, routines and delayed calls let go of it. One that never woke gets
// neither step. The life flag drops only after all this, so the component still counts as alive
// during its own OnDestroy.
void Engine::DestroyComponentNow(Component& c) {
    if (c.enabledCalled_) {
        c.enabledCalled_ = false;
        c.OnDisable();
    }
    if (c.awoken_) c.OnDestroy();
    for (auto& s : systems_) s->Forget(c);
    StopRoutines(c);
    for (auto& slot : invokes_)
        if (slot.owner == &c) slot.cancelled = true;
    c.life_->alive = false;
    // Blanked rather than erased, which keeps the other positions; DestroyMarked removes all the
    // nulls in one pass. Code walking order_ must therefore test for null.
    std::replace(order_.begin(), order_.end(), &c, static_cast<Component*>(nullptr));
    std::erase(pendingCreation_, &c);
}

void Engine::DestroyNow(GameObject& object) {
    // A copy, because each child erases itself from the parent's list as it goes. Children are
    // destroyed before the object's own components, whether or not they carry the mark themselves.
    std::vector<Transform*> children = object.transform_.children_;
    for (Transform* child : children) DestroyNow(*child->owner_);
    for (size_t i = 0; i < object.components_.size(); ++i) DestroyComponentNow(*object.components_[i]);
    object.components_.clear();
    object.life_->alive = false;
    if (object.transform_.parent_) std::erase(object.transform_.parent_->children_, &object.transform_);
    object.transform_.parent_ = nullptr;
    object.destroyMarked_ = true;
}

void Engine::DestroyMarked() {
    // Destroy steps may mark more objects; repeat until nothing is left (bounded, to catch loops).
    for (int round = 0; destroyPending_ && round < 64; ++round) {
        // Reset before the work, so a mark set by an OnDestroy raises it again and brings another
        // round.
        destroyPending_ = false;
        std::vector<GameObject*> roots;
        for (auto& o : objects_) {
            if (!o->destroyMarked_ || !o->life_->alive) continue;
            Transform* p = o->transform_.parent_;
            // Only the topmost marked object of a tree is taken; DestroyNow reaches the rest. With
            // a marked parent and child, listing both would destroy the child twice.
            if (!p || !p->owner_->destroyMarked_) roots.push_back(o.get());
        }
        for (GameObject* o : roots) DestroyNow(*o);
        // Components removed on their own.
        for (auto& o : objects_) {
            if (o->destroyMarked_) continue;
            auto& list = o->components_;
            for (size_t i = 0; i < list.size(); ++i)
                if (list[i]->destroyMarked_ && list[i]->life_->alive) DestroyComponentNow(*list[i]);
            std::erase_if(list, [](const std::unique_ptr<Component>& c) { return !c->life_->alive; });
        }
        // Objects are freed only after the round's destroy steps, so the pointers held in `roots`
        // stay good until then.
        std::erase_if(objects_, [](const std::unique_ptr<GameObject>& o) { return !o->life_->alive; });
    }
    std::erase(order_, static_cast<Component*>(nullptr));
}

// =============================================================================================
// Engine: routines and delayed calls
// =============================================================================================

void Engine::StartRoutine(Component& owner, Routine routine) {
    if (!owner.owner_->activeInHierarchy()) {
        Log::Error("Coroutine couldn't be started because the game object '" + owner.owner_->name + "' is inactive!");
        return;
    }
    auto slot = std::make_unique<RoutineSlot>();
    slot->owner = Ref<Component>(&owner);
    slot->ownerAddress = &owner;
    slot->handle = routine.Release();
    if (!slot->handle) return;
    // The slot's address survives the move into routines_, and also any growth of that vector
    // while the body starts further routines.
    RoutineSlot* raw = slot.get();
    routines_.push_back(std::move(slot));
    Resume(*raw);
}

void Engine::Resume(RoutineSlot& slot) {
    // The next wait in the body sets this again.
    slot.handle.promise().wait = Routine::WaitKind::None;
    slot.running = true;
    slot.handle.resume();
    slot.running = false;
    // A coroutine may be destroyed only while suspended. A routine that stops its own component's
    // routines therefore just raises stopRequested, and is destroyed here once resume returns.
    if (slot.handle.done() || slot.stopRequested) {
        slot.handle.destroy();
        slot.handle = {};
    }
}

// Leaves an empty slot behind instead of erasing it, since ResumeRoutines may be walking the list;
// FinishFrame drops the empty ones.
void Engine::StopRoutines(const Component& owner) {
    for (auto& slot : routines_) {
        if (!slot->handle || slot->ownerAddress != &owner) continue;
        if (slot->running) {
            slot->stopRequested = true;
        } else {
            slot->handle.destroy();
            slot->handle = {};
        }
    }
}

// The mid-frame pass serves every kind but EndOfFrame, and needs a later frame than the one that
// asked: a NextFrame wait made in Update of frame 10 is passed over by that frame's own pass and
// resumes in 11. An EndOfFrame wait made in frame 10 may resume at the end of 10.
bool Engine::Ready(const RoutineSlot& slot, bool endOfFrame) const {
    const auto& p = slot.handle.promise();
    int frame = time.frameCount;
    switch (p.wait) {
        case Routine::WaitKind::EndOfFrame: return endOfFrame && frame >= p.waitFrame;
        case Routine::WaitKind::NextFrame: return !endOfFrame && frame > p.waitFrame;
        // The frame test makes a wait of 0 seconds last until the next frame.
        case Routine::WaitKind::Seconds: return !endOfFrame && frame > p.waitFrame && time.time >= p.resumeAt;
        // A null operation, such as LoadSceneAsync returns for an unknown scene, counts as done.
        case Routine::WaitKind::Async: return !endOfFrame && frame > p.waitFrame && (!p.async || p.async->isDone());
        case Routine::WaitKind::None: return false;
    }
    return false;
}

void Engine::ResumeRoutines(bool endOfFrame) {
    size_t n = routines_.size();  // routines started while resuming wait for their own turn
    for (size_t i = 0; i < n; ++i) {
        RoutineSlot& slot = *routines_[i];
        if (!slot.handle || slot.running) continue;
        if (!slot.owner) {  // the owner is gone
            slot.handle.destroy();
            slot.handle = {};
            continue;
        }
        if (Ready(slot, endOfFrame)) Resume(slot);
    }
}

// The delay counts in scaled game time. A delay of 0 asked in Update runs later in the same frame;
// asked from inside RunInvokes or LateUpdate, it runs in the next.
void Engine::AddInvoke(Component& owner, std::string_view operation, float delay, float repeatRate) {
    invokes_.push_back(
        InvokeSlot{Ref<Component>(&owner), std::string(operation), time.time + delay, repeatRate, false});
}

void Engine::CancelInvokes(const Component& owner, std::string_view operation) {
    // Marked only, as RunInvokes may be in the middle of the list.
    for (auto& slot : invokes_)
        if (slot.owner == &owner && (operation.empty() || slot.operation == operation)) slot.cancelled = true;
}

bool Engine::HasInvoke(const Component& owner, std::string_view operation) const {
    for (const auto& slot : invokes_)
        if (!slot.cancelled && slot.owner == &owner && (operation.empty() || slot.operation == operation)) return true;
    return false;
}

bool Engine::HasScheduledWork() const {
    // Counts finished slots too until FinishFrame has dropped them, so the answer is meant for
    // between frames.
    if (!routines_.empty() || !pendingLoads_.empty()) return true;
    for (const auto& slot : invokes_)
        if (!slot.cancelled) return true;
    std::lock_guard lock(postMutex_);
    return !posted_.empty();
}

// Works by index over the count at entry, because a called operation may add delayed calls, which
// can move the slots; the new ones wait for the next run.
void Engine::RunInvokes() {
    size_t n = invokes_.size();
    for (size_t i = 0; i < n; ++i) {
        if (invokes_[i].cancelled) continue;
        Component* owner = invokes_[i].owner.get();
        if (!owner) {
            invokes_[i].cancelled = true;
            continue;
        }
        if (time.time < invokes_[i].dueAt) continue;
        // Copied for the same reason: the slot's string may move during Call.
        std::string operation = invokes_[i].operation;
        // Rescheduled before the call, so the operation can cancel its own repeat. The step is
        // added to the due time, not to now, so late frames cause no drift: due at 1.0 with rate
        // 0.1 and the clock at 1.35, it runs once and is next due at 1.1, catching up one call per
        // frame.
        if (invokes_[i].repeatRate > 0.0f)
            invokes_[i].dueAt += invokes_[i].repeatRate;
        else
            invokes_[i].cancelled = true;
        if (!owner->Call(operation))
            Log::Error("Trying to Invoke method: " + owner->gameObject().name + "." + operation +
                       " couldn't be called.");
    }
    std::erase_if(invokes_, [](const InvokeSlot& s) { return s.cancelled; });
}

void Engine::Post(std::function<void()> call) {
    std::lock_guard lock(postMutex_);
    posted_.push_back(std::move(call));
}

void Engine::RunPosted() {
    {
        std::lock_guard lock(postMutex_);
        if (posted_.empty()) return;
        // The calls run after the lock is released. A call may then Post again without
        // deadlocking, and what it posts lands in the other vector for the next frame.
        running_.swap(posted_);  // both keep their capacity: no allocation once they have grown
    }
    for (auto& call : running_)
        if (call) call();
    running_.clear();
}

// =============================================================================================
// Engine: frames
// =============================================================================================

void Engine::RunFrame(float realDeltaSeconds) {
    UpdateFrame(realDeltaSeconds);
    if (render) render();
    FinishFrame();
}

// Must be followed by FinishFrame: inFrame_ stays true until then, which LoadSceneNow and
// LoadSceneAsync rely on.
void Engine::UpdateFrame(float realDeltaSeconds) {
    gCurrent = this;
    inFrame_ = true;
    ++time.frameCount;
    // A long stall is cut down and a negative step becomes 0. With the default cap of 1/3, a real
    // step of 0.5 s counts as 0.333 s, and at timeScale 0.5 game time gains about 0.167 s.
    float capped = std::min(std::max(realDeltaSeconds, 0.0f), time.maximumDeltaTime);
    time.unscaledDeltaTime = capped;
    time.deltaTime = capped * time.timeScale;
    time.time += time.deltaTime;
    time.unscaledTime += capped;

    input.BeginFrame();
    // Indexed because a step may call GetSystem, which can append to systems_.
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->PointerStep(*this);
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->ContactStep(*this);

    // The count is taken up front, so a component created during this pass gets Start in the next
    // frame, and no Update before that.
    size_t n = order_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = order_[i];
        if (c && !c->destroyMarked_ && c->awoken_ && !c->started_ && c->isActiveAndEnabled()) {
            c->started_ = true;
            c->Start();
        }
    }
    n = order_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = order_[i];
        if (c && !c->destroyMarked_ && c->started_ && c->isActiveAndEnabled()) c->Update();
    }
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->UpdateStep(*this);
    ResumeRoutines(false);
    RunInvokes();
    RunPosted();
    // Counted afresh, but the started_ test still keeps out components created during this frame.
    n = order_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = order_[i];
        if (c && !c->destroyMarked_ && c->started_ && c->isActiveAndEnabled()) c->LateUpdate();
    }
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->AfterLateStep(*this);
}

// Order matters: end-of-frame routines may still destroy objects or ask for a scene, so removal
// and loading follow them. SaveState comes after both, to catch preferences changed by OnDestroy
// or by the new scene's Awake.
void Engine::FinishFrame() {
    ResumeRoutines(true);
    DestroyMarked();
    ApplySceneLoad();
    std::erase_if(routines_, [](const std::unique_ptr<RoutineSlot>& s) { return !s->handle && !s->running; });
    SaveState();
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->EndOfFrameStep(*this);
    inFrame_ = false;
}

// =============================================================================================
// Engine: scenes
// =============================================================================================

void Engine::SetBuildScenes(std::vector<SceneEntry> scenes) { scenes_ = std::move(scenes); }

int Engine::BuildIndexOf(std::string_view name) const {
    for (size_t i = 0; i < scenes_.size(); ++i)
        if (scenes_[i].name == name) return static_cast<int>(i);
    return -1;
}

bool Engine::ValidIndex(int buildIndex, std::string_view what) const {
    if (buildIndex >= 0 && buildIndex < static_cast<int>(scenes_.size())) return true;
    Log::Error("Scene '" + std::string(what) +
               "' couldn't be loaded because it has not been added to the build settings");
    return false;
}

void Engine::LoadScene(std::string_view name) {
    int index = BuildIndexOf(name);
    if (ValidIndex(index, name)) pendingLoads_.push_back({index, time.frameCount, nullptr});
}

void Engine::LoadScene(int buildIndex) {
    if (ValidIndex(buildIndex, "build index " + std::to_string(buildIndex)))
        pendingLoads_.push_back({buildIndex, time.frameCount, nullptr});
}

std::shared_ptr<AsyncOperation> Engine::LoadSceneAsync(std::string_view name) {
    int index = BuildIndexOf(name);
    // Checked here as well so that the error names the scene instead of reporting index -1.
    if (!ValidIndex(index, name)) return nullptr;
    return LoadSceneAsync(index);
}

std::shared_ptr<AsyncOperation> Engine::LoadSceneAsync(int buildIndex) {
    if (!ValidIndex(buildIndex, "build index " + std::to_string(buildIndex))) return nullptr;
    auto op = std::shared_ptr<AsyncOperation>(new AsyncOperation());
    // Between frames, the frame that follows counts as the one that asked.
    pendingLoads_.push_back({buildIndex, inFrame_ ? time.frameCount : time.frameCount + 1, op});
    return op;
}

void Engine::LoadSceneNow(std::string_view name) {
    int index = BuildIndexOf(name);
    if (ValidIndex(index, name)) LoadSceneNow(index);
}

void Engine::LoadSceneNow(int buildIndex) {
    assert(!inFrame_ && "LoadSceneNow runs between frames; inside a frame use LoadScene");
    if (!ValidIndex(buildIndex, "build index " + std::to_string(buildIndex))) return;
    BuildScene(buildIndex);
}

// The old scene is fully gone before the new one is built, so look-ups during the build find only
// persistent objects and new ones. activeScene_ is set first, and the batch ends after build
// returns, so each Awake sees the new scene's name and all of its objects.
void Engine::BuildScene(int buildIndex) {
    for (auto& o : objects_)
        if (!o->transform_.parent_ && !o->persistent_) MarkDestroy(*o);
    DestroyMarked();
    activeScene_ = {scenes_[static_cast<size_t>(buildIndex)].name, buildIndex};
    CreationBatch batch(*this);
    scenes_[static_cast<size_t>(buildIndex)].build(*this);
}

void Engine::ApplySceneLoad() {
    // A plain load takes effect at the end of the frame that asked for it; a background load at
    // the end of the following frame. The last due request wins.
    const PendingLoad* due = nullptr;
    for (const PendingLoad& p : pendingLoads_)
        if (!p.async || time.frameCount > p.requestedFrame) due = &p;
    if (!due) return;
    // Copied because `due` points into the vector that is about to be compacted.
    PendingLoad load = *due;
    std::vector<std::shared_ptr<AsyncOperation>> finished;
    // Requests that are due are removed before the build, so a load asked for by the new scene's
    // own steps stays queued.
    std::erase_if(pendingLoads_, [&](const PendingLoad& p) {
        bool isDue = !p.async || time.frameCount > p.requestedFrame;
        if (isDue && p.async) finished.push_back(p.async);
        return isDue;
    });
    BuildScene(load.buildIndex);
    // Background loads overtaken by a later due request are finished too, so routines waiting on
    // them don't hang.
    for (auto& op : finished) op->done_ = true;
}

}  // namespace squish
