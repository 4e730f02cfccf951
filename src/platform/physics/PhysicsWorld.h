#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/EngineSystem.h"
#include "platform/core/Handle.h"
#include "platform/core/MathTypes.h"
#include "platform/physics/Collision.h"
#include "platform/physics/ContactTracker.h"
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
    // The body a Bullet object belongs to (its own, or its collider's); null for none.
    static RigidBody* BodyOf(const btCollisionObject* obj);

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
    int contactPairCount() const { return contacts_.pairCount(); }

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

    void Register(Collider& c);
    void Unregister(Collider& c);
    void Register(RigidBody& b);
    void Unregister(RigidBody& b);
    void MarkDirty() { dirty_ = true; }
    void MarkDirty(Collider& c);
    void MarkSubtreeDirty(RigidBody& b);
    void Resolve();
    void RebuildBody(RigidBody& b);
    static bool SyncsOwnObject(const Collider& c);
    static void WatchTransform(Collider& c, bool on);
    void QueueMoved(Collider& c);
    void SyncOwnObject(Collider& c);
    void BuildOwnObject(Collider& c);
    void ReleaseOwnObject(Collider& c);
    void SyncBody(RigidBody& b);
    // Brings placements over; `stepping`: a step follows, so damping and pre-step velocities too.
    void PreStep(bool stepping);
    void PostStep();

    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btBroadphaseInterface> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;
    Vector3 gravity_{0.f, -9.81f, 0.f};
    std::int64_t stepCount_ = 0;
    bool dirty_ = true;
    std::uint64_t syncedAtClock_ = 0;  // Transform::versionClock() when placements were last synced

    std::vector<btActionInterface*> preStepActions_;
    std::vector<Handle<Collider>> colliders_;
    std::vector<Handle<Collider>> pendingColliders_;
    // The colliders that keep an object of their own (static, trigger, or waiting to be built),
    // in registration order: the only ones a step syncs. Taken again each time ownership is resolved,
    // since every change that can make a collider one of them marks the world dirty.
    std::vector<Handle<Collider>> ownSyncers_;
    // Places in ownSyncers_ of those whose transform moved since the last sync (each watches its
    // transform); all of them are looked at once after the list is taken again.
    std::vector<std::uint32_t> movedSyncers_, dueSyncers_;
    bool syncAllOwn_ = true;
    std::vector<Handle<RigidBody>> bodies_;
    ContactTracker contacts_;
};

}  // namespace engine
