#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/AsyncOperation.h"
#include "platform/core/Clock.h"
#include "platform/core/EngineSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"
#include "platform/core/MathTypes.h"
#include "platform/core/Routine.h"
#include "platform/core/Scene.h"
#include "platform/core/TypeKey.h"

namespace engine {

class Component;

// Ties scenes, objects, time, routines and systems together. One engine is current at a
// time; it advances one frame per Tick. Nothing here reads the wall clock or sleeps.
class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();
    static Engine* TryCurrent() { return current_; }

    // One frame: starts, fixed steps, Update, routines, LateUpdate, OnGUI, destruction,
    // then pending scene loads.
    void Tick(float seconds);
    // Ticks `frames` frames of `seconds` each.
    void Run(int frames, float seconds);
    bool inFrame() const { return inFrame_; }
    int maxFixedStepsPerFrame = 10;
    // False when nobody will see a frame (a headless run). Work that is only seen or heard
    // (painting, the follow camera, particles) may then be skipped; nothing a rule of the
    // game reads may depend on it.
    bool framesDrawn = true;
    // The current engine's framesDrawn; true with no engine running.
    static bool FramesDrawn() { return !current_ || current_->framesDrawn; }

    template <class T>
    T& System();
    template <class T>
    T* FindSystem() const;

    // Scenes.
    void RegisterScene(const std::string& name, SceneBuilder builder);
    bool HasScene(std::string_view name) const;
    bool LoadScene(const std::string& name);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
    Scene& activeScene() const { return *active_; }
    // How many scenes have been activated; input uses it to tell a screen change.
    std::uint64_t sceneActivations() const { return sceneActivations_; }
    Scene& persistentScene() const { return *persistent_; }
    // Where new objects go: the scene being built, else the active scene.
    Scene& targetScene() const { return building_ ? *building_ : *active_; }

    // Objects.
    GameObject& Instantiate(const Prefab& prefab, const Vector3& position, const Quaternion& rotation,
                            Transform* parent = nullptr);
    GameObject& Instantiate(const Prefab& prefab, Transform* parent = nullptr);
    void QueueDestroy(Object& object, float delay);
    void DestroyImmediate(Object& object);
    void MakePersistent(GameObject& object);
    bool constructing() const { return constructionDepth_ > 0; }

    // Routines (through Component::StartRoutine).
    RoutineHandle StartRoutine(Component& owner, Routine routine, std::string debugName);
    void StopRoutine(std::uint64_t id);
    bool IsRunning(std::uint64_t id) const;
    // Routines still running (stopped ones are swept on the next resumption pass).
    int routineCount() const;

private:
    friend class Component;
    friend class GameObject;

    void AddLive(Component& c);
    void RemoveLive(Component& c);
    void ForgetComponent(Component& c);
    void CancelRoutine(RoutineState& s);
    void ResumeRoutines();
    void RunPendingStarts();
    template <class Fn>
    void RunPhase(Component::FramePhase phase, Fn&& fn);
    void FlushDestroyQueue();
    void DestroyGameObject(GameObject& go);
    void DestroyComponent(Component& c);
    void ProcessSceneLoads();
    std::unique_ptr<Scene> BuildScene(const std::string& name);
    void ActivateScene(std::unique_ptr<Scene> scene);
    void NoteConstructed(GameObject& go);
    void EndConstruction();
    void Compact();
    // Calls one hook on the systems that implement it.
    template <class Fn>
    void RunSystems(EngineSystem::Hook hook, Fn&& fn);
    // Runs a callback; an exception is logged and does not stop the frame.
    void Guarded(Component& c, const char* what, const std::function<void()>& fn);

    // The current engine and the clock Time reads, always set together.
    static void MakeCurrent(Engine* engine);
    static inline Engine* current_ = nullptr;
    // Every live engine, newest last: the newest is current, whatever order they die in.
    static inline std::vector<Engine*> liveEngines_;

    std::unique_ptr<Scene> persistent_;
    std::unique_ptr<Scene> active_;
    Scene* building_ = nullptr;
    std::map<std::string, SceneBuilder, std::less<>> builders_;
    std::string pendingLoad_;
    std::vector<std::shared_ptr<AsyncOperation>> asyncLoads_;
    std::vector<std::pair<std::shared_ptr<AsyncOperation>, std::unique_ptr<Scene>>> staged_;

    std::vector<Component*> pendingStart_;
    // Set when a component went live unstarted; otherwise the pending entries all wait to go
    // live again and a pass over them would start nothing.
    bool startsDue_ = false;
    // Per frame phase (FixedUpdate, Update, LateUpdate, OnGUI), the live components that
    // implement it, in the order they went live: a phase walks only those. A component whose
    // empty default ran once has said it does not implement the phase and leaves its list.
    // Each entry says whether it runs only in drawn frames, so that other frames pass it by
    // without touching the component.
    static constexpr int kPhaseCount = 4;
    struct PhaseEntry {
        Component* component;
        bool drawnOnly;
    };
    std::vector<PhaseEntry> phases_[kPhaseCount];
    bool phasesDirty_ = false;

    struct QueuedDestroy {
        Handle<Object> target;
        double due;
    };
    std::vector<QueuedDestroy> destroyQueue_;
    // No entry of the queue is due before this (+inf when it is empty), so most frames skip it.
    double nextDestroyDue_ = std::numeric_limits<double>::infinity();

    std::vector<std::unique_ptr<RoutineState>> routines_;
    std::uint64_t nextRoutineId_ = 1;
    std::uint64_t sceneActivations_ = 0;
    bool routinesCancelled_ = false;  // some entry of routines_ waits to be swept

    int constructionDepth_ = 0;
    std::vector<Handle<GameObject>> constructed_;

    std::vector<std::pair<const void*, std::unique_ptr<EngineSystem>>> systems_;  // by TypeKey
    // Per hook, the systems that implement it in order. Rebuilt only when a system is created
    // or turns out not to implement a hook; a system created inside another's step re-sorts
    // systems_ but joins these lists only at the next hook.
    std::vector<EngineSystem*> systemHooks_[EngineSystem::kHookCount];
    bool systemsDirty_ = true;
    bool inFrame_ = false;
    Clock clock_;
};

template <class T>
T& Engine::System() {
    if (T* found = FindSystem<T>()) return *found;
    auto system = std::make_unique<T>();
    T& ref = *system;
    systems_.emplace_back(TypeKey<T>(), std::move(system));
    systemsDirty_ = true;
    std::stable_sort(systems_.begin(), systems_.end(),
                     [](const auto& a, const auto& b) { return a.second->order() < b.second->order(); });
    return ref;
}

template <class T>
T* Engine::FindSystem() const {
    for (auto& [type, system] : systems_)
        if (type == TypeKey<T>()) return static_cast<T*>(system.get());
    return nullptr;
}

// Runs a prefab in the active scene and places the result.
inline GameObject& Instantiate(const Prefab& prefab, const Vector3& position, const Quaternion& rotation,
                               Transform* parent = nullptr) {
    return Engine::Current().Instantiate(prefab, position, rotation, parent);
}
inline GameObject& Instantiate(const Prefab& prefab, Transform* parent = nullptr) {
    return Engine::Current().Instantiate(prefab, parent);
}

}  // namespace engine
