#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/EngineSystem.h"
#include "platform/core/Handle.h"
#include "platform/core/MathTypes.h"
#include "platform/physics/Collision.h"
#include "platform/physics/RaycastHit.h"

class btDiscreteDynamicsWorld;
class btDefaultCollisionConfiguration;
class btCollisionDispatcher;
class btBroadphaseInterface;
class btSequentialImpulseConstraintSolver;
class btCollisionObject;
class btActionInterface;

namespace engine {

class Collider;
class RigidBody;
class Component;

// The Bullet world of an engine, stepped once per fixed step (0.02 s) after the
// components' FixedUpdate. After each step the contact manifolds become
// OnCollisionEnter/Stay/Exit and OnTriggerEnter/Stay/Exit on both objects' components,
// one call per touching pair and step. Objects that leave the world mid-contact get no
// more calls; the side still alive receives its exit.
class PhysicsWorld final : public EngineSystem {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;

    // The current engine's world (created on first use).
    static PhysicsWorld& Get();
    // The current engine's world if it has one; never creates it (safe during teardown).
    static PhysicsWorld* Find();
    // The collider a Bullet object stands for, given the compound child index of a hit
    // (-1: the body's first collider); null for objects that are not ours.
    static Collider* ColliderOf(const btCollisionObject* obj, int childIndex = -1);

    int order() const override { return -100; }
    void FixedStep(float dt) override;
    void EndOfFrame() override;

    Vector3 gravity() const { return gravity_; }
    void gravity(const Vector3& value);
    btDiscreteDynamicsWorld& bulletWorld() const { return *world_; }
    std::int64_t stepCount() const { return stepCount_; }
    // Bullet objects in the world (bodies, static colliders, triggers).
    int objectCount() const;
    // Touching pairs after the last step.
    int contactPairCount() const { return static_cast<int>(pairs_.size()); }

    // Queries. `direction` need not be normalised; a zero or non-finite direction hits nothing.
    bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance = 1e6f,
                 int layerMask = kAllLayers, QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);
    bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance = 1e6f, int layerMask = kAllLayers,
                 QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);
    // Every hit along the ray, nearest first.
    std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance = 1e6f,
                                       int layerMask = kAllLayers,
                                       QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);
    bool SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                    float maxDistance = 1e6f, int layerMask = kAllLayers,
                    QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);
    std::vector<Collider*> OverlapSphere(const Vector3& center, float radius, int layerMask = kAllLayers,
                                         QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);

    // Brings shapes and placements up to date with the scene now (queries do this too).
    void SyncToBullet();

    // Bullet actions run after integration, as Bullet does it.
    void AddAction(btActionInterface& action);
    void RemoveAction(btActionInterface& action);
    // Actions run at the start of each step, before gravity and forces are integrated
    // (vehicles: their springs then hold a resting truck still).
    void AddPreStepAction(btActionInterface& action);
    void RemovePreStepAction(btActionInterface& action);

    // Profiling: called right before (true) and after (false) Bullet steps the world.
    std::function<void(bool)> stepProbe;

private:
    friend class Collider;
    friend class RigidBody;

    // One side of a touching pair: the body, or the collider for static and trigger objects.
    struct Side {
        Handle<Component> entity;  // RigidBody or Collider
        Handle<GameObject> object;
        Handle<RigidBody> body;
        Handle<Collider> collider;  // the collider that touched
        std::uint64_t entityId = 0;
        bool isBody = false;
        std::string tag, name;
        // Whether the object has anything but physics parts to call, and what it was judged on.
        mutable bool listeners = true;
        mutable std::size_t seenCount = ~std::size_t{0};
        mutable std::uint64_t seenLast = 0;
    };
    struct Pair {
        Side a, b;
        bool trigger = false;
        bool touching = false;    // seen this step
        bool delivered = false;   // enter has gone out
        bool dead = false;        // dropped while callbacks ran; erased after them
        bool heldAtRest = false;  // this step kept last step's data: both sides at rest
        Collision forA, forB;     // last data, for stay/exit
    };
    using PairKey = std::pair<std::uint64_t, std::uint64_t>;
    struct PairHash {
        std::size_t operator()(const PairKey& k) const noexcept {
            std::uint64_t h = k.first * 0x9E3779B97F4A7C15ull + k.second;
            h ^= h >> 31;
            return static_cast<std::size_t>(h * 0xBF58476D1CE4E5B9ull);
        }
    };

    void Register(Collider& c);
    void Unregister(Collider& c);
    void Register(RigidBody& b);
    void Unregister(RigidBody& b);
    void MarkDirty() { dirty_ = true; }
    void MarkDirty(Collider& c);
    void MarkSubtreeDirty(RigidBody& b);
    void Resolve();
    void RebuildBody(RigidBody& b);
    void BuildOwnObject(Collider& c);
    void ReleaseOwnObject(Collider& c);
    void SyncBody(RigidBody& b);
    // Brings placements over; `stepping`: a step follows, so damping and pre-step velocities too.
    void PreStep(bool stepping);
    void PostStep();
    void CollectContacts();
    void Dispatch();
    void DropPairsOf(std::uint64_t entityId);
    void DeliverPendingExits();
    static bool HasListeners(const Side& side, const GameObject& go);
    // `data` is filled in with the other side's pointers before the callbacks see it.
    static void Deliver(const Side& to, const Side& other, Collision* data, int kind, bool trigger,
                        const Pair* pair = nullptr);

    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btBroadphaseInterface> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;
    Vector3 gravity_{0.f, -9.81f, 0.f};
    std::int64_t stepCount_ = 0;
    bool dirty_ = true;
    bool dispatching_ = false;

    std::vector<btActionInterface*> preStepActions_;
    std::vector<Handle<Collider>> colliders_;
    std::vector<Handle<Collider>> pendingColliders_;
    std::vector<Handle<RigidBody>> bodies_;
    std::unordered_map<PairKey, Pair, PairHash> pairs_;
    // Per manifold slot: the pair it fed last step. Cleared whenever a pair is erased.
    std::vector<std::pair<const void*, Pair*>> manifoldCache_;
    struct PendingExit {
        Side to, other;
        Collision data;
        bool trigger;
    };
    std::vector<PendingExit> pendingExits_;
};

}  // namespace engine
