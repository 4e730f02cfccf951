#pragma once

#include <cstdint>
#include <string>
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
    int pairCount() const;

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
    };
    // What a side's components listen for, as judged at `seen` (see ListenEpoch).
    struct Listening {
        std::uint64_t seen = ~std::uint64_t{0};
        std::uint32_t slots = 0;  // which of the first 32 components implement a contact callback
        std::uint16_t bits = 0;   // the contact callbacks they implement
    };
    using PairKey = std::pair<std::uint64_t, std::uint64_t>;
    // What every step reads comes first, in one cache line.
    struct alignas(64) Pair {
        std::uint32_t generation = 0;  // moves on whenever the slot is freed
        bool trigger = false;
        bool touching = false;    // seen this step
        bool delivered = false;   // enter has gone out
        bool dead = false;        // dropped or ended while callbacks ran; erased after them
        bool heldAtRest = false;  // this step kept last step's data: both sides at rest
        Listening heardA, heardB;
        Side a, b;
        Collision forA, forB;  // last data, for stay/exit
    };
    // A touching pair in the order of delivery; the pair itself stays in its slot.
    struct Entry {
        PairKey key;
        std::uint32_t slot = 0;
    };
    // Where a manifold slot's pair was last step, known by the manifold and its two owners
    // (in the manifold's order) and by the pair slot's generation: compared, never followed.
    struct CachedManifold {
        const void* manifold = nullptr;
        const void* owner0 = nullptr;
        const void* owner1 = nullptr;
        std::uint32_t slot = 0;
        std::uint32_t generation = 0;
        bool swapped = false;
    };

    // By trigger, then enter, stay, exit.
    static constexpr std::uint16_t kCallbackBits[2][3] = {
        {Component::kCollisionEnterBit, Component::kCollisionStayBit, Component::kCollisionExitBit},
        {Component::kTriggerEnterBit, Component::kTriggerStayBit, Component::kTriggerExitBit}};
    // Changes whenever a component anywhere is added or removed, or drops a callback mark: a
    // side's Listening stands while it stays the same.
    std::uint64_t ListenEpoch() const;
    std::uint16_t Listens(const Side& side, Listening& heard) const;
    // `data` is filled in with the other side's pointers before the callbacks see it.
    void Deliver(const Side& to, Listening& heard, const Side& other, Collision* data, int kind, bool trigger,
                 const Pair* pair = nullptr);
    // Takes the pair at `index` of order_ out.
    void ErasePair(std::size_t index);
    std::uint32_t TakeSlot();
    void FreeSlot(std::uint32_t slot);

    // Sorted by the objects' ids, that is by their creation: contacts are delivered in the
    // same order in every run, so a replay or a second run in one process goes the same way.
    // Pairs come and go in most steps of a busy arena: only these small entries move then.
    std::vector<Entry> order_;
    std::vector<Pair> slots_;
    std::vector<std::uint32_t> freeSlots_;
    // Per manifold slot.
    std::vector<CachedManifold> manifoldCache_;
    // Marks dropped by components called here (the only place contact callbacks are called).
    std::uint64_t marksDropped_ = 0;
    bool dispatching_ = false;
    struct PendingExit {
        Side to, other;
        Listening heard;
        Collision data;
        bool trigger;
    };
    std::vector<PendingExit> pendingExits_;
};

}  // namespace engine
