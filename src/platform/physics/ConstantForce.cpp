/*
 * Applies the set forces and torques to the object's body on each fixed update, skipping zero
 * vectors.
 */
#include "platform/physics/ConstantForce.h"

#include "platform/core/GameObject.h"
#include "platform/physics/RigidBody.h"

namespace engine {

void ConstantForce::FixedUpdate() {
    // Looked up anew each time; without a body the update does nothing.
    RigidBody* body = GetComponent<RigidBody>();
    if (!body) return;
    if (force_ != Vector3(0.f)) body->AddForce(force_);
    if (relativeForce_ != Vector3(0.f)) body->AddRelativeForce(relativeForce_);
    if (torque_ != Vector3(0.f)) body->AddTorque(torque_);
    if (relativeTorque_ != Vector3(0.f)) body->AddRelativeTorque(relativeTorque_);
}

}  // namespace engine
