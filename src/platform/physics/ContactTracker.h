#pragma once

#include <cstdint>
#include <string>
#include <map>
#include <utility>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/physics/Collision.h"

class btCollisionDispatcher;

namespace engine {

class Collider;
class GameObject;
class RigidBody;

// Turns a step's contact manifolds into OnCollisionEnter/Stay/Exit and OnTriggerEnter/Stay/
// Exit on both objects' components, one call per touching pair and step. A side that leaves
// mid-contact gets no more calls; the side still alive receives its exit.
class ContactTracker {
public:
    ContactTracker() = default;
    // Reads the manifolds of the step just taken.
    void Collect(btCollisionDispatcher& dispatcher);
    // Calls the callbacks of the pairs collected (exits of ended pairs first).
    void Dispatch();
    // A body or collider left the world: its pairs go, the other sides get their exits.
    void DropPairsOf(std::uint64_t entityId);
    void DeliverPendingExits();
    int pairCount() const { return static_cast<int>(pairs_.size()); }

private:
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
    static bool HasListeners(const Side& side, const GameObject& go);
    // `data` is filled in with the other side's pointers before the callbacks see it.
    static void Deliver(const Side& to, const Side& other, Collision* data, int kind, bool trigger,
                        const Pair* pair = nullptr);

    // Ordered by the objects' ids, that is by their creation: contacts are delivered in the
    // same order in every run, so a replay or a second run in one process goes the same way.
    std::map<PairKey, Pair> pairs_;
    // Per manifold slot: the pair it fed last step. Cleared whenever a pair is erased.
    std::vector<std::pair<const void*, Pair*>> manifoldCache_;
    bool dispatching_ = false;
    struct PendingExit {
        Side to, other;
        Collision data;
        bool trigger;
    };
    std::vector<PendingExit> pendingExits_;
};

}  // namespace engine
