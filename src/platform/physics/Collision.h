#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/MathTypes.h"

namespace engine {

class Collider;
class RigidBody;
class GameObject;
class Transform;

// One point of a contact. `normal` points from the other body towards the receiving one
// (the way the receiver is pushed).
struct ContactPoint {
    Vector3 point{0.f};
    Vector3 normal{0.f, 1.f, 0.f};
    float separation = 0.f;  // negative while penetrating
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

// What OnCollisionEnter/Stay/Exit receive, always seen from the receiving object: every
// "other" accessor describes the body it touched. Pointers are valid only during the
// callback. On an exit caused by the other side being destroyed, rigidbody(), collider(),
// gameObject() and transform() are empty; tag() and name() are still the other's.
class Collision {
public:
    RigidBody* rigidbody() const { return rigidbody_; }
    void rigidbody(RigidBody* value) { rigidbody_ = value; }
    Collider* collider() const { return collider_; }
    void collider(Collider* value) { collider_ = value; }
    GameObject* gameObject() const { return gameObject_; }
    void gameObject(GameObject* value) { gameObject_ = value; }
    Transform* transform() const;

    const std::string& tag() const { return tag_; }
    void tag(std::string value) { tag_ = std::move(value); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    const std::string& name() const { return name_; }
    void name(std::string value) { name_ = std::move(value); }

    const std::vector<ContactPoint>& contacts() const { return contacts_; }
    std::vector<ContactPoint>& contacts() { return contacts_; }
    int contactCount() const { return static_cast<int>(contacts_.size()); }
    // Bounds-checked: an index out of range gives an empty contact and a log line.
    ContactPoint GetContact(int index) const;

    // Velocity of the other body relative to the receiver at the contact, taken before
    // the step that produced the contact (so an impact reads its full closing speed).
    Vector3 relativeVelocity() const { return relativeVelocity_; }
    void relativeVelocity(const Vector3& value) { relativeVelocity_ = value; }
    // Total impulse the solver applied to the receiver over the step (N·s).
    Vector3 impulse() const { return impulse_; }
    void impulse(const Vector3& value) { impulse_ = value; }

private:
    RigidBody* rigidbody_ = nullptr;
    Collider* collider_ = nullptr;
    GameObject* gameObject_ = nullptr;
    std::string tag_;
    std::string name_;
    std::vector<ContactPoint> contacts_;
    Vector3 relativeVelocity_{0.f};
    Vector3 impulse_{0.f};
};

}  // namespace engine
