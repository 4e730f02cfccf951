/*
 * Drives the frame loop and owns what runs in it: Tick advances the clock, starts waiting
 * components, runs fixed steps, per-frame callbacks and routines, and ends with destruction, scene
 * changes and a sweep of the phase lists. Components join those lists through AddLive and leave
 * through RemoveLive, which blanks the slot so that a walk in progress keeps its indices. The
 * phase lists, the start queue and the routine states hold raw component pointers, so
 * ForgetComponent has to run before a component is freed. Queued destruction and scene loads
 * requested inside a frame wait until the frame's callbacks have run.
 */
#include "platform/core/Engine.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "platform/core/Component.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"

namespace engine {

Engine::Engine()
    : persistent_(std::make_unique<Scene>("DontDestroyOnLoad")), active_(std::make_unique<Scene>("Untitled")) {
    if (current_) Log::Warning("A second engine was created; it replaces the current one until destroyed");
    liveEngines_.push_back(this);
    MakeCurrent(this);
    persistent_->activated_ = true;
    active_->activated_ = true;
}

// A null engine points Time at its idle clock, so Time has a clock to read even when no engine is
// left.
void Engine::MakeCurrent(Engine* engine) {
    current_ = engine;
    Time::current_ = engine ? &engine->clock_ : &Time::idle_;
}

// The teardown order matters: objects go while routines and systems still exist, because OnDisable
// and OnDestroy may use both. Staged scenes were never activated, so they are dropped without the
// destroy callbacks.
Engine::~Engine() {
    // This engine's objects unregister from this engine, even when another one is current.
    MakeCurrent(this);
    // Objects go first: their components may still talk to systems while being destroyed.
    staged_.clear();
    // Each pass takes the last root, and DestroyGameObject detaches it from the scene, which is
    // what shrinks the list and ends the loop. Roots that callbacks add meanwhile are picked up
    // too.
    for (Scene* scene : {active_.get(), persistent_.get()}) {
        while (!scene->roots_.empty()) DestroyGameObject(*scene->roots_.back());
    }
    routines_.clear();
    systems_.clear();
    std::erase(liveEngines_, this);
    // The newest surviving engine takes over, whichever one was current before.
    MakeCurrent(liveEngines_.empty() ? nullptr : liveEngines_.back());
}

// With no engine, the static fallback is built on first need; its constructor makes itself
// current, so the return below has something to dereference.
Engine& Engine::Current() {
    if (!current_) {
        Log::Error("No engine is running; creating one");
        static Engine fallback;
    }
    return *current_;
}

namespace {
// A null reason means the thrown value was not a std::exception and carries no text to log.
void ReportThrow(const Component& c, const char* what, const char* reason) {
    std::string line = std::string(what) + " of a component on '" + c.gameObject().name() + "' threw";
    if (reason) line += std::string(": ") + reason;
    Log::Error(line);
}
}  // namespace

void Engine::Guarded(Component& c, const char* what, const std::function<void()>& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        ReportThrow(c, what, e.what());
    } catch (...) {
        ReportThrow(c, what, nullptr);
    }
}

// Not through Guarded: the frame phases are the hot path and call straight into the component.
// Components that go live during the phase wait for the next one, as they always have.
template <class Fn>
void Engine::RunPhase(Component::FramePhase framePhase, Fn&& fn) {
    const int phase = static_cast<int>(framePhase);
    const std::uint16_t bit = Component::kPhaseBits[phase];
    std::vector<PhaseEntry>& list = phases_[phase];
    // The size is fixed before the walk, so entries appended by callbacks lie beyond it. The loop
    // goes by index and copies each entry because an append may reallocate the list.
    const std::size_t count = list.size();
    for (std::size_t i = 0; i < count; ++i) {
        const PhaseEntry entry = list[i];
        if (!entry.component || (entry.drawnOnly && !framesDrawn)) continue;
        Component* c = entry.component;
        // An empty default clears its bit when it first runs; the entry is then passed over here
        // until Compact removes it.
        if (!(c->implemented_ & bit)) continue;
        try {
            fn(*c);
        } catch (const std::exception& e) {
            ReportThrow(*c, "A frame callback", e.what());
        } catch (...) {
            ReportThrow(*c, "A frame callback", nullptr);
        }
        // The list is re-read: the callback may have taken components out (never moved).
        if (list[i].component == c && !(c->implemented_ & bit)) phasesDirty_ = true;
    }
}

void Engine::Tick(float seconds) {
    // The finite test also catches NaN, which would otherwise spread into the clocks and stay
    // there.
    if (!std::isfinite(seconds) || seconds < 0.0f) {
        Log::Warning("Frame of " + std::to_string(seconds) + " s treated as 0 s");
        seconds = 0.0f;
    }
    inFrame_ = true;
    ++clock_.frameCount;
    clock_.unscaledDelta = seconds;
    clock_.realTime += seconds;
    // Only game time is scaled: with timeScale 0.5, a 0.02 s frame adds 0.01 to gameTime and 0.02
    // to realTime.
    clock_.delta = seconds * clock_.timeScale;
    clock_.gameTime += clock_.delta;

    RunPendingStarts();

    int steps = 0;
    const double fixed = clock_.fixedDelta;
    // Fixed time catches up with game time in whole steps and the remainder carries over. From 0
    // with a step of 0.02 and gameTime at 0.05, steps run at 0.02 and 0.04, leaving 0.01 for later
    // frames. The small tolerance keeps rounding from delaying a step that is exactly due.
    while (clock_.fixedTime + fixed <= clock_.gameTime + 1e-9) {
        // At the default limit of 10 and a step of 0.02, a 0.5 s frame owes 25 steps; 10 run and
        // the other 15 are dropped. The limit also ends the loop when fixedDelta is 0.
        if (steps == maxFixedStepsPerFrame) {
            clock_.fixedTime = clock_.gameTime;  // drop steps rather than fall ever further behind
            break;
        }
        // Time moves before the callbacks, so they see the end of the step they are computing.
        clock_.fixedTime += fixed;
        clock_.inFixedStep = true;
        RunPhase(Component::FramePhase::FixedUpdate, [](Component& c) { c.FixedUpdate(); });
        RunSystems(EngineSystem::Hook::FixedStep, [dt = clock_.fixedDelta](EngineSystem& s) { s.FixedStep(dt); });
        clock_.inFixedStep = false;
        ++steps;
    }

    // A second pass, so that components which went live during the fixed steps get Start before
    // their first Update.
    RunPendingStarts();
    RunPhase(Component::FramePhase::Update, [](Component& c) { c.Update(); });
    RunSystems(EngineSystem::Hook::Update, [](EngineSystem& s) { s.Update(); });
    ResumeRoutines();
    RunPhase(Component::FramePhase::LateUpdate, [](Component& c) { c.LateUpdate(); });
    RunSystems(EngineSystem::Hook::LateUpdate, [](EngineSystem& s) { s.LateUpdate(); });
    RunSystems(EngineSystem::Hook::BeforeGUI, [](EngineSystem& s) { s.BeforeGUI(); });
    RunPhase(Component::FramePhase::OnGUI, [](Component& c) { c.OnGUI(); });

    FlushDestroyQueue();
    RunSystems(EngineSystem::Hook::EndOfFrame, [](EngineSystem& s) { s.EndOfFrame(); });
    ProcessSceneLoads();
    // Safe for the indices only here, after the last phase walk of the frame, since compacting
    // moves entries.
    Compact();
    // Still set during ProcessSceneLoads, so a LoadScene called from an Awake or a sceneLoaded
    // listener is queued for the next Tick instead of nesting inside the current activation.
    inFrame_ = false;
}

template <class Fn>
void Engine::RunSystems(EngineSystem::Hook systemHook, Fn&& fn) {
    const int hook = static_cast<int>(systemHook);
    // The lists are rebuilt before the walk, not during it, so a system created by a hook cannot
    // disturb the loop below. Walking systems_ in its sorted order keeps each hook list in that
    // order.
    if (systemsDirty_) {
        systemsDirty_ = false;
        for (int h = 0; h < EngineSystem::kHookCount; ++h) {
            systemHooks_[h].clear();
            for (auto& entry : systems_)
                if (entry.second->implemented_ & EngineSystem::kHookBits[h])
                    systemHooks_[h].push_back(entry.second.get());
        }
    }
    const std::uint8_t bit = EngineSystem::kHookBits[hook];
    for (EngineSystem* system : systemHooks_[hook]) {
        fn(*system);
        if (!(system->implemented_ & bit)) systemsDirty_ = true;
    }
}

void Engine::Run(int frames, float seconds) {
    for (int i = 0; i < frames; ++i) Tick(seconds);
}

// ---- live components ----

void Engine::AddLive(Component& c) {
    // Listing a component twice would run its callbacks twice a frame and lose track of the first
    // slot.
    if (c.listed_) return;
    c.listed_ = true;
    for (int p = 0; p < kPhaseCount; ++p)
        if (c.implemented_ & Component::kPhaseBits[p]) {
            c.phaseIndex_[p] = static_cast<int>(phases_[p].size());
            phases_[p].push_back({&c, (c.drawnOnly_ & Component::kPhaseBits[p]) != 0});
        }
    // A component disabled before its Start and enabled again is queued twice; the started_ test
    // in RunPendingStarts makes the second entry harmless.
    if (!c.started_) {
        pendingStart_.push_back(&c);
        startsDue_ = true;
    }
}

void Engine::RemoveLive(Component& c) {
    if (!c.listed_) return;
    c.listed_ = false;
    for (int p = 0; p < kPhaseCount; ++p)
        if (c.phaseIndex_[p] >= 0) {
            // The slot is blanked, not erased: erasing would shift the entries under a running
            // phase and make the phaseIndex_ of later components wrong.
            phases_[p][static_cast<std::size_t>(c.phaseIndex_[p])].component = nullptr;
            c.phaseIndex_[p] = -1;
            phasesDirty_ = true;
        }
}

// Clears the engine's raw pointers to a component about to be freed. The start queue is searched
// to its end because it may hold duplicates, and CancelRoutine takes each routine off the
// component's list, which ends the last loop.
void Engine::ForgetComponent(Component& c) {
    RemoveLive(c);
    for (auto& p : pendingStart_)
        if (p == &c) p = nullptr;
    while (!c.routines_.empty()) CancelRoutine(*c.routines_.back());
}

void Engine::Compact() {
    if (phasesDirty_) {
        for (int p = 0; p < kPhaseCount; ++p) {
            const std::uint16_t bit = Component::kPhaseBits[p];
            std::vector<PhaseEntry>& list = phases_[p];
            std::erase_if(list, [&](const PhaseEntry& e) {
                if (!e.component) return true;
                if (e.component->implemented_ & bit) return false;
                // The component stays live but has no slot here any more; -1 keeps RemoveLive from
                // blanking whichever entry moves into the old position.
                e.component->phaseIndex_[p] = -1;
                return true;
            });
            for (std::size_t i = 0; i < list.size(); ++i) list[i].component->phaseIndex_[p] = static_cast<int>(i);
        }
        phasesDirty_ = false;
    }
}

void Engine::RunPendingStarts() {
    if (!startsDue_) return;
    // Cleared before the pass so that a component going live inside a Start sets it again.
    startsDue_ = false;
    // Start may enable further components; they start in the same pass.
    for (std::size_t i = 0; i < pendingStart_.size(); ++i) {
        Component* c = pendingStart_[i];
        // Entries that are not live are kept by the sweep below, so a component disabled before
        // its Start gets it once it is live again.
        if (!c || c->started_ || !c->live_) continue;
        // Marked first, so a Start that throws is not tried again.
        c->started_ = true;
        Guarded(*c, "Start", [&] { c->Start(); });
    }
    std::erase_if(pendingStart_, [](Component* c) { return !c || c->started_; });
}

// ---- routines ----

RoutineHandle Engine::StartRoutine(Component& owner, Routine routine, std::string debugName) {
    if (routine.done()) return {};
    if (!owner.isActiveAndEnabled()) {
        Log::Warning("Routine " + (debugName.empty() ? std::string() : "'" + debugName + "' ") +
                     "not started: its component on '" + owner.gameObject().name() + "' is inactive");
        return {};
    }
    auto state = std::make_unique<RoutineState>();
    // The reference stays good when routines_ grows, since the vector holds pointers and the state
    // itself does not move.
    RoutineState& s = *state;
    s.id = nextRoutineId_++;
    s.owner = &owner;
    s.debugName = std::move(debugName);
    s.top = std::move(routine);
    s.top.handle().promise().root = &s;
    s.current = s.top.handle();
    routines_.push_back(std::move(state));
    // Registered with the engine and the owner before the first resume, so a body that disables or
    // destroys its own component can already be cancelled.
    owner.routines_.push_back(&s);

    // While this is set, CancelRoutine leaves the coroutine frames alone, because destroying a
    // coroutine that is executing is undefined. The second CancelRoutine, after the body has
    // suspended or finished, then frees them.
    s.running = true;
    s.current.resume();
    s.running = false;
    if (s.top.done()) s.finished = true;
    if (s.finished || s.cancelled) {
        const std::uint64_t id = s.id;
        CancelRoutine(s);
        return {id};
    }
    return {s.id};
}

// May be called twice for one routine, first from inside its own body and again once it has
// returned; the null owner makes the second call skip the list. The state itself stays in
// routines_ until ResumeRoutines sweeps it.
void Engine::CancelRoutine(RoutineState& s) {
    s.cancelled = true;
    routinesCancelled_ = true;
    if (s.owner) {
        std::erase(s.owner->routines_, &s);
        s.owner = nullptr;
    }
    if (!s.running) s.top = Routine();  // destroys the coroutine frames
}

void Engine::StopRoutine(std::uint64_t id) {
    for (auto& s : routines_)
        if (s->id == id && !s->cancelled) CancelRoutine(*s);
}

bool Engine::IsRunning(std::uint64_t id) const {
    for (auto& s : routines_)
        if (s->id == id) return !s->cancelled && !s->finished;
    return false;
}

int Engine::routineCount() const {
    return static_cast<int>(
        std::count_if(routines_.begin(), routines_.end(), [](const auto& s) { return !s->cancelled && !s->finished; }));
}

void Engine::ResumeRoutines() {
    // Routines started during this pass are past the count; they have already run to their first
    // wait and are not resumed again in the same frame.
    const std::size_t count = routines_.size();
    const std::int64_t frame = clock_.frameCount;
    for (std::size_t i = 0; i < count; ++i) {
        RoutineState& s = *routines_[i];
        if (s.cancelled || s.finished || frame < s.notBeforeFrame) continue;
        bool ready = false;
        switch (s.wait.kind) {
            case RoutineWait::Kind::NextFrame: ready = true; break;
            // Game time stands still at timeScale 0, so this wait pauses with the game while a
            // real-time wait goes on.
            case RoutineWait::Kind::GameTime: ready = clock_.gameTime + 1e-9 >= s.wait.until; break;
            case RoutineWait::Kind::RealTime: ready = clock_.realTime + 1e-9 >= s.wait.until; break;
            // An empty predicate counts as met, so the routine resumes at once.
            case RoutineWait::Kind::Until: try { ready = !s.wait.predicate || s.wait.predicate();
                } catch (...) {
                    Log::Error("A routine's wait condition threw; the routine stops");
                    CancelRoutine(s);
                    continue;
                }
                break;
        }
        if (!ready) continue;
        s.running = true;
        s.current.resume();
        s.running = false;
        if (s.top.done()) s.finished = true;
        // Finished routines pass through cancellation too, which frees their frames and marks them
        // for the sweep.
        if (s.finished || s.cancelled) CancelRoutine(s);
    }
    if (!routinesCancelled_) return;
    // Reset before the sweep, because the predicate sets it again for an entry that has to stay.
    routinesCancelled_ = false;
    std::erase_if(routines_, [this](const std::unique_ptr<RoutineState>& s) {
        if (!s->cancelled) return false;
        if (!s->running) return true;
        routinesCancelled_ = true;  // swept once it has stopped running
        return false;
    });
}

// ---- objects ----

void Engine::NoteConstructed(GameObject& go) {
    if (constructionDepth_ > 0) constructed_.emplace_back(go);
}

void Engine::EndConstruction() {
    // Nested construction only lowers the depth; the outermost call wakes everything, so no Awake
    // runs on a half-built prefab tree.
    if (--constructionDepth_ > 0) return;
    // Taken out of the member first, as waking an object may instantiate others and refill
    // constructed_. The handles read null for objects destroyed while building.
    auto built = std::move(constructed_);
    constructed_.clear();
    for (auto& h : built)
        if (GameObject* go = h.get()) go->RefreshActivation();
}

GameObject& Engine::Instantiate(const Prefab& prefab, const Vector3& position, const Quaternion& rotation,
                                Transform* parent) {
    ++constructionDepth_;
    GameObject& root = parent ? parent->gameObject().CreateChild("Prefab") : targetScene().CreateGameObject("Prefab");
    NoteConstructed(root);
    // Placed before the builder runs, so the builder can work from the final position and
    // rotation.
    root.transform().SetPositionAndRotation(position, rotation);
    try {
        // An empty prefab gives a bare object. If the builder throws a std::exception, whatever it
        // had made so far is kept, woken and returned.
        if (prefab) prefab(root);
    } catch (const std::exception& e) {
        Log::Error(std::string("A prefab builder threw: ") + e.what());
    }
    EndConstruction();
    return root;
}

GameObject& Engine::Instantiate(const Prefab& prefab, Transform* parent) {
    const Vector3 p = parent ? parent->position() : Vector3(0.f);
    const Quaternion q = parent ? parent->rotation() : Quaternion(1, 0, 0, 0);
    return Instantiate(prefab, p, q, parent);
}

void Engine::QueueDestroy(Object& object, float delay) {
    // Repeated immediate requests are dropped. A delayed request does not set the flag, so an
    // immediate one can still overtake it.
    if (object.destroyRequested_ && delay <= 0.0f) return;
    if (delay <= 0.0f) object.destroyRequested_ = true;
    // Due times are in game time: at gameTime 5 a delay of 2 is due at 7, and a later request with
    // delay 0.5 brings nextDestroyDue_ forward to 5.5. Negative delays count as 0.
    const double due = clock_.gameTime + std::max(0.0f, delay);
    destroyQueue_.push_back({Handle<Object>(&object), due});
    nextDestroyDue_ = std::min(nextDestroyDue_, due);
}

void Engine::FlushDestroyQueue() {
    // Delayed destroys wait here for many frames; nothing is walked before the first is due.
    if (!(nextDestroyDue_ <= clock_.gameTime + 1e-9)) return;
    const auto isDue = [this](const QueuedDestroy& q) { return q.due <= clock_.gameTime + 1e-9; };
    // Destruction may queue more destruction; keep going until the queue settles.
    for (int round = 0; round < 8; ++round) {
        if (std::none_of(destroyQueue_.begin(), destroyQueue_.end(), isDue)) break;
        // The due entries are split off first because destroying them may append to destroyQueue_.
        // Whatever is still due after 8 rounds stays queued for the next frame.
        std::vector<QueuedDestroy> due, later;
        for (auto& q : destroyQueue_) (isDue(q) ? due : later).push_back(std::move(q));
        destroyQueue_ = std::move(later);
        for (auto& q : due)
            if (Object* o = q.target.get()) DestroyImmediate(*o);
    }
    nextDestroyDue_ = std::numeric_limits<double>::infinity();
    for (const QueuedDestroy& q : destroyQueue_) nextDestroyDue_ = std::min(nextDestroyDue_, q.due);
}

void Engine::DestroyImmediate(Object& object) {
    if (auto* go = dynamic_cast<GameObject*>(&object)) {
        DestroyGameObject(*go);
    } else if (auto* c = dynamic_cast<Component*>(&object)) {
        DestroyComponent(*c);
    }
}

void Engine::DestroyGameObject(GameObject& go) {
    if (go.destroyed_) return;
    std::vector<GameObject*> tree;
    go.ForEachInTree([&](GameObject& g) { tree.push_back(&g); });
    // The whole tree is marked before any callback runs, so a callback that destroys one of these
    // objects again returns at the top.
    for (GameObject* g : tree) {
        g->destroyed_ = true;
        g->TaggedChanged();
    }
    // By index: OnDisable and OnDestroy may add components, which moves the list. Those never
    // wake, as the object is no longer active.
    for (GameObject* g : tree)
        for (std::size_t i = 0; i < g->components_.size(); ++i)
            g->components_[i]->RefreshLive();  // OnDisable where it was live
    for (GameObject* g : tree)
        for (std::size_t i = 0; i < g->components_.size(); ++i) {
            Component* c = g->components_[i].get();
            // Components that never woke get no OnDestroy. The mark is set before the call so the
            // callback cannot start the same destruction again.
            if (c->awoken_ && !c->destroyed_) {
                c->destroyed_ = true;
                g->ComponentsChanged();
                Guarded(*c, "OnDestroy", [&] { c->OnDestroy(); });
            }
        }
    // Done after the callbacks, which may still have started routines or touched other components
    // of the tree, and before the memory is released.
    for (GameObject* g : tree)
        for (auto& c : g->components_) ForgetComponent(*c);
    auto owned = go.DetachFromOwner();
    owned.reset();
}

void Engine::DestroyComponent(Component& c) {
    if (c.destroyed_) return;
    if (dynamic_cast<Transform*>(&c)) {
        Log::Error("A Transform cannot be destroyed on its own; destroy its object instead");
        return;
    }
    const bool wasAwake = c.awoken_;
    c.destroyed_ = true;
    c.gameObject().ComponentsChanged();
    c.RefreshLive();
    if (wasAwake) Guarded(c, "OnDestroy", [&] { c.OnDestroy(); });
    ForgetComponent(c);
    // The owner is fetched first, because erasing the component from its list frees c.
    GameObject& owner = c.gameObject();
    std::erase_if(owner.components_, [&](const std::unique_ptr<Component>& p) { return p.get() == &c; });
    owner.ComponentsChanged();
}

// Works on the root, so a child passed in takes its whole hierarchy along. Roots in the persistent
// scene are outside what ActivateScene destroys.
void Engine::MakePersistent(GameObject& object) {
    GameObject& root = object.transform().root().gameObject();
    if (root.scene_ == persistent_.get()) return;
    Scene* from = root.scene_;
    auto owned = root.DetachFromOwner();
    if (!owned) return;
    persistent_->roots_.push_back(std::move(owned));
    root.SetSceneRecursive(persistent_.get());
    // An object leaving a scene that is not yet activated would miss the wake-up at that scene's
    // activation, so it is refreshed here.
    if (from && !from->activated_) root.RefreshActivation();
}

// ---- scenes ----

void Engine::RegisterScene(const std::string& name, SceneBuilder builder) { builders_[name] = std::move(builder); }

bool Engine::HasScene(std::string_view name) const { return builders_.find(name) != builders_.end(); }

bool Engine::LoadScene(const std::string& name) {
    if (!HasScene(name)) {
        Log::Error("Scene '" + name + "' is not registered; nothing loaded");
        return false;
    }
    if (inFrame_) {
        // One name is kept, so the last request made in a frame wins.
        pendingLoad_ = name;
    } else {
        ActivateScene(BuildScene(name));
    }
    return true;
}

// The caller and the queue share the operation. A request made during a frame is built at the end
// of that frame and can activate at the end of the next one at the earliest.
std::shared_ptr<AsyncOperation> Engine::LoadSceneAsync(const std::string& name) {
    if (!HasScene(name)) {
        Log::Error("Scene '" + name + "' is not registered; nothing loaded");
        return nullptr;
    }
    auto op = std::make_shared<AsyncOperation>(name);
    asyncLoads_.push_back(op);
    return op;
}

std::unique_ptr<Scene> Engine::BuildScene(const std::string& name) {
    auto scene = std::make_unique<Scene>(name);
    Scene* outer = building_;
    // From here targetScene returns the new scene, so objects made by the builder land in it. The
    // previous value is restored afterwards, which lets builds nest.
    building_ = scene.get();
    ++constructionDepth_;
    try {
        // The lookup is not checked here; LoadScene and LoadSceneAsync accept registered names
        // only.
        builders_.find(name)->second(*scene);
    } catch (const std::exception& e) {
        Log::Error("Building scene '" + name + "' threw: " + e.what());
    }
    building_ = outer;
    // Objects of a scene that is not yet active wake up when it is activated.
    std::erase_if(constructed_, [&](const Handle<GameObject>& h) { return !h || h->scene_ == scene.get(); });
    EndConstruction();
    return scene;
}

void Engine::ActivateScene(std::unique_ptr<Scene> scene) {
    while (!active_->roots_.empty()) DestroyGameObject(*active_->roots_.back());
    // Whatever the old scene queued for destruction is gone already.
    std::erase_if(destroyQueue_, [](const QueuedDestroy& q) { return !q.target; });
    active_ = std::move(scene);
    active_->activated_ = true;
    ++sceneActivations_;
    clock_.levelLoadTime = clock_.gameTime;
    // The roots are copied because waking them may add, remove or move roots in the scene's own
    // list.
    std::vector<GameObject*> roots;
    for (auto& r : active_->roots_) roots.push_back(r.get());
    for (GameObject* r : roots) r->RefreshActivation();
    // A copy, since outside a frame a listener may load another scene at once and free this one
    // along with its name.
    const std::string name = active_->name();
    SceneManager::sceneLoaded.Raise(name);
}

void Engine::ProcessSceneLoads() {
    if (!pendingLoad_.empty()) {
        // Emptied before building, so a load requested by the builder or by a waking object is
        // kept for the next frame.
        const std::string name = std::exchange(pendingLoad_, {});
        // A direct load overrides the asynchronous ones: waiting requests and staged scenes are
        // dropped, and their operations never report done.
        asyncLoads_.clear();
        staged_.clear();
        ActivateScene(BuildScene(name));
        return;
    }
    for (auto& [op, scene] : staged_) {
        // An operation held back does not block the ones behind it.
        if (!op->allowActivation_ || !scene) continue;
        auto ready = std::move(scene);
        op->progress_ = 1.0f;
        op->done_ = true;
        // Removes the entry just emptied by the move. It invalidates op and the loop's iterators,
        // so the operation is updated before it and the function returns after it.
        std::erase_if(staged_, [](const auto& s) { return !s.second; });
        ActivateScene(std::move(ready));
        return;  // one scene change per frame
    }
    // A requested load is built over one frame and waits at 0.9 for activation.
    auto requests = std::move(asyncLoads_);
    // The requests were moved out first because a builder may call LoadSceneAsync; such a request
    // is built at the end of the next frame.
    asyncLoads_.clear();
    for (auto& op : requests) {
        staged_.emplace_back(op, BuildScene(op->sceneName()));
        op->progress_ = 0.9f;
    }
}

}  // namespace engine
