#pragma once

#include "platform/core/Component.h"
#include "platform/core/MathTypes.h"

namespace engine {

// Pushes the RigidBody on the same object every physics step while enabled (a boost pad
// enables it for a moment). Forces are in newtons, torques in N·m.
class ConstantForce final : public Component {
public:
    ConstantForce() { ListensForNoContacts(); }
    Vector3 force() const { return force_; }
    void force(const Vector3& value) { force_ = value; }
    // In the body's own space: relativeForce (0, 0, f) pushes it forwards.
    Vector3 relativeForce() const { return relativeForce_; }
    void relativeForce(const Vector3& value) { relativeForce_ = value; }
    Vector3 torque() const { return torque_; }
    void torque(const Vector3& value) { torque_ = value; }
    Vector3 relativeTorque() const { return relativeTorque_; }
    void relativeTorque(const Vector3& value) { relativeTorque_ = value; }

    void FixedUpdate() override;

private:
    Vector3 force_{0.f};
    Vector3 relativeForce_{0.f};
    Vector3 torque_{0.f};
    Vector3 relativeTorque_{0.f};
};

}  // namespace engine
