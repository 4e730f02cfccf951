/*
 * Builds the small scenes the physics tests share and records the callbacks they get. The Make
 * functions create an object, place it, then add its collider and, for moving things, a rigid
 * body. ContactRecorder turns each callback into an Entry, which tests count after Steps has
 * advanced the engine.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"

namespace physics_test {

using namespace engine;

// A flat static floor whose top is at y = 0.
inline GameObject& MakeGround(const std::string& name = "Ground", float size = 400.f) {
    GameObject& g = GameObject::Create(name);
    // The box is 1 m thick and centred at -0.5, which puts its top at 0.
    g.transform().position({0.f, -0.5f, 0.f});
    g.AddComponent<BoxCollider>(Vector3(size, 1.f, size));
    return g;
}

// The position is the centre, so a ball of default radius rests on the ground at y = 0.5.
inline GameObject& MakeBall(const std::string& name, const Vector3& at, float radius = 0.5f, float mass = 1.f) {
    GameObject& g = GameObject::Create(name);
    g.transform().position(at);
    g.AddComponent<SphereCollider>(radius);
    g.AddComponent<RigidBody>(mass);
    return g;
}

inline GameObject& MakeCrate(const std::string& name, const Vector3& at, const Vector3& size, float mass) {
    GameObject& g = GameObject::Create(name);
    g.transform().position(at);
    g.AddComponent<BoxCollider>(size);
    g.AddComponent<RigidBody>(mass);
    return g;
}

// Records every contact and trigger callback of its object.
struct ContactRecorder : Component {
    struct Entry {
        std::string kind;   // "enter", "stay", "exit", "tenter", "tstay", "texit"
        std::string other;  // other object's name
        Vector3 relativeVelocity{0.f};
        int contacts = 0;
        // False when the other object is gone; its name is still recorded, so exits can be matched
        // by name.
        bool otherAlive = false;
    };
    // Not owned. When set, entries go there in call order, so several recorders can share one
    // list, which must outlive their callbacks.
    std::vector<Entry>* sink = nullptr;
    std::vector<Entry> own;
    std::vector<Entry>& out() { return sink ? *sink : own; }

    void Note(const std::string& kind, const Collision& c) {
        out().push_back({kind, c.name(), c.relativeVelocity(), c.contactCount(), c.gameObject() != nullptr});
    }
    void OnCollisionEnter(const Collision& c) override { Note("enter", c); }
    void OnCollisionStay(const Collision& c) override { Note("stay", c); }
    void OnCollisionExit(const Collision& c) override { Note("exit", c); }
    // Trigger callbacks carry a collider rather than a Collision, so velocity and contact count
    // stay zero.
    void OnTriggerEnter(Collider& c) override { out().push_back({"tenter", c.gameObject().name(), {}, 0, true}); }
    void OnTriggerStay(Collider& c) override { out().push_back({"tstay", c.gameObject().name(), {}, 0, true}); }
    void OnTriggerExit(Collider& c) override { out().push_back({"texit", c.gameObject().name(), {}, 0, true}); }

    // An empty other matches any name. With a sink set, this also counts entries written by other
    // recorders sharing it.
    int Count(const std::string& kind, const std::string& other = {}) {
        int n = 0;
        for (auto& e : out()) n += (e.kind == kind && (other.empty() || e.other == other)) ? 1 : 0;
        return n;
    }
};

// Ticks whole fixed steps.
inline void Steps(Engine& engine, int n) {
    // Each tick is 0.02 s, so 50 steps make one second.
    for (int i = 0; i < n; ++i) engine.Tick(0.02f);
}

}  // namespace physics_test
