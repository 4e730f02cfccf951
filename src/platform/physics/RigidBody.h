#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/MathTypes.h"

class btRigidBody;
class btCompoundShape;
class btCollisionShape;

namespace engine {

class Collider;
class PhysicsWorld;

// How AddForce/AddTorque apply their amount.
enum class ForceMode {
    Force,           // continuous, N (or N·m), uses mass
    Impulse,         // instant, N·s, uses mass
    VelocityChange,  // instant, m/s, ignores mass
    Acceleration,    // continuous, m/s², ignores mass
};

// A moving body simulated by Bullet. Its shape is the compound of the colliders on its
// object and on children that have no body of their own, placed where they are when the
// shape is built (adding, removing or resizing a collider rebuilds it; moving a child
// collider relative to its body does not). After every physics step the body writes its
// object's placement; placing the object from game code teleports it, keeping its velocity.
class RigidBody final : public Component {
public:
    RigidBody();
    explicit RigidBody(float mass);
    ~RigidBody() override;

    // Kilograms; must be finite and above zero (bad values are refused with a log line).
    float mass() const { return mass_; }
    void mass(float value);
    // A kinematic body is moved only by game code and pushes dynamic bodies aside.
    bool isKinematic() const { return isKinematic_; }
    void isKinematic(bool value);
    bool useGravity() const { return useGravity_; }
    void useGravity(bool value);

    Vector3 velocity() const;
    void velocity(const Vector3& value);
    Vector3 angularVelocity() const;  // radians per second, world space
    void angularVelocity(const Vector3& value);
    // Linear and angular drag: the speed decays as exp(-drag · t).
    float drag() const { return drag_; }
    void drag(float value);
    float angularDrag() const { return angularDrag_; }
    void angularDrag(float value);
    // Centre of mass in the object's own space (a low centre keeps trucks upright).
    Vector3 centerOfMass() const { return centerOfMass_; }
    void centerOfMass(const Vector3& value);
    Vector3 worldCenterOfMass() const;

    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(const Vector3& force, const Vector3& position, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    void AddRelativeTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    // Velocity of the body at a world point (linear plus angular part).
    Vector3 GetPointVelocity(const Vector3& worldPoint) const;

    // Moves the body and its object at once, keeping its velocity.
    void MovePosition(const Vector3& position);
    void MoveRotation(const Quaternion& rotation);
    bool IsSleeping() const;
    void WakeUp();
    // In the world: enabled, with accepted geometry and placement.
    bool inWorld() const { return inWorld_; }
    // Extra linear drag of the surfaces it touched in the last step (mud).
    float surfaceDrag() const { return surfaceDrag_; }

    // The collider behind a compound child index of a contact or hit.
    Collider* ColliderForChild(int index) const;

    // The Bullet body; lives as long as this component (in the world or not).
    btRigidBody& bulletBody() const { return *body_; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    friend class ContactTracker;
    friend class Collider;

    void ApplyMassProps();
    void ApplyDamping();
    void ApplyFlags();
    Transform& stepTransform() const { return ownTransform_ ? *ownTransform_ : transform(); }

    float mass_ = 1.f;
    bool isKinematic_ = false;
    bool useGravity_ = true;
    float drag_ = 0.f;
    float angularDrag_ = 0.05f;
    float surfaceDrag_ = 0.f;
    float appliedDrag_ = -1.f, appliedAngularDrag_ = -1.f;  // what Bullet has, to skip repeats
    Vector3 centerOfMass_{0.f};
    Vector3 cachedVelocity_{0.f};
    Vector3 cachedAngularVelocity_{0.f};

    bool inWorld_ = false;
    bool registered_ = false;
    bool shapeDirty_ = true;
    bool placementRefused_ = false;
    std::uint64_t syncedVersion_ = ~0ull;
    // This object's transform, set on Awake: each step reads it for every body, and going
    // through the game object costs a cache miss (a component never changes object).
    Transform* ownTransform_ = nullptr;
    Vector3 preStepVelocity_{0.f};
    Vector3 preStepAngularVelocity_{0.f};

    std::unique_ptr<btRigidBody> body_;
    std::unique_ptr<btCompoundShape> compound_;
    std::unique_ptr<btCollisionShape> emptyShape_;
    std::vector<std::unique_ptr<btCollisionShape>> childShapes_;
    std::vector<Handle<Collider>> childColliders_;  // compound child index -> collider
    Handle<Collider> primaryCollider_;
};

}  // namespace engine
