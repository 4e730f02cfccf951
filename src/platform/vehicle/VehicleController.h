#pragma once

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Handle.h"
#include "platform/core/MathTypes.h"
#include "platform/vehicle/DrivingPreset.h"
#include "platform/vehicle/TruckSpec.h"
#include "platform/vehicle/WheelSpec.h"

class btRaycastVehicle;

namespace engine {

class Collision;
class Collider;
class RigidBody;
class Transform;
class WheelRaycaster;

// A drivable truck on Bullet's raycast vehicle. Needs a RigidBody on the same object
// (added by BuildTruck, or before this component). Inputs are read every physics step:
//   direction  1: gasInput drives forwards, brakeInput brakes;
//   direction -1: brakeInput drives backwards, gasInput brakes.
// Unless aiControlled is set, holding the brake at a standstill switches to reverse and
// holding gas while reversing slowly switches back (autoReverse).
class VehicleController final : public Component {
public:
    // Global driving behaviour of every truck, read from its first physics step on.
    static inline BehaviorType behaviorType = BehaviorType::SemiArcade;

    explicit VehicleController(std::vector<WheelSpec> wheels = {});
    ~VehicleController() override;

    // Makes a complete truck on `root`: chassis box collider, rigid body, wheels,
    // controller. Wheel objects (if asked) are children named "Wheel_<i>".
    static VehicleController& BuildTruck(GameObject& root, const TruckSpec& spec);

    // Tuning (game names).
    float engineTorque() const { return engineTorque_; }  // N·m at the wheels, all powered wheels together
    void engineTorque(float value);
    float maxspeed() const { return maxspeed_; }  // km/h
    void maxspeed(float value);
    float brakeTorque() const { return brakeTorque_; }  // N·m, per wheel
    void brakeTorque(float value);
    float minEngineRPM() const { return minEngineRPM_; }
    void minEngineRPM(float value);
    float maxEngineRPM() const { return maxEngineRPM_; }
    void maxEngineRPM(float value);
    float maxSteerAngle() const { return maxSteerAngle_; }  // degrees
    void maxSteerAngle(float value);
    // Smallest relative speed (m/s) of a contact that plays the crash sound.
    float minimumCollisionForce() const { return minimumCollisionForce_; }
    void minimumCollisionForce(float value) { minimumCollisionForce_ = value; }

    // Read-outs. speed is 3.6 × |body velocity|, in km/h, never negative;
    // forwardSpeed is signed along the truck's forward axis (negative reversing).
    float speed() const { return speed_; }
    float forwardSpeed() const { return forwardSpeed_; }
    int direction() const { return direction_; }
    void direction(int value);  // 1 or -1; other values are refused with a log line
    bool changingGear() const { return changingGear_; }
    int currentGear() const { return currentGear_; }  // 0-based forward gear
    int gearCount() const { return static_cast<int>(gearRatios_.size()); }
    float engineRPM() const { return engineRPM_; }
    float steerAngle() const { return steerAngle_; }  // current wheel angle, degrees
    float throttle() const { return throttle_; }      // applied drive input 0..1 after the gearbox

    bool canControl() const { return canControl_; }
    void canControl(bool value) { canControl_ = value; }
    bool aiControlled() const { return aiControlled_; }
    void aiControlled(bool value) { aiControlled_ = value; }
    bool autoReverse() const { return autoReverse_; }
    void autoReverse(bool value) { autoReverse_ = value; }
    // Rights the truck after more than 1 s upside down below 5 km/h.
    bool autoReset() const { return autoReset_; }
    void autoReset(bool value) { autoReset_ = value; }
    float upsideDownTime() const { return upsideDownTime_; }
    // Asks for a repair; the game's dent step reads it (onRepair is raised every physics
    // step while it is set).
    bool repairNow() const { return repairNow_; }
    void repairNow(bool value) { repairNow_ = value; }

    // Inputs, clamped: gas, brake and handbrake 0..1, steer -1 (left) .. 1 (right). Drivers
    // set them every step, so they are written here rather than through a call.
    float gasInput() const { return gasInput_; }
    void gasInput(float value) { gasInput_ = ClampInput(value, 0.f, 1.f); }
    float brakeInput() const { return brakeInput_; }
    void brakeInput(float value) { brakeInput_ = ClampInput(value, 0.f, 1.f); }
    float steerInput() const { return steerInput_; }
    void steerInput(float value) { steerInput_ = ClampInput(value, -1.f, 1.f); }
    float handbrakeInput() const { return handbrakeInput_; }
    void handbrakeInput(float value) { handbrakeInput_ = ClampInput(value, 0.f, 1.f); }

    // Wheels.
    int wheelCount() const { return static_cast<int>(wheels_.size()); }
    const std::vector<WheelSpec>& wheels() const { return wheels_; }
    bool WheelGrounded(int index) const;
    bool frontLeftGrounded() const { return WheelGrounded(0); }
    int groundedWheelCount() const;
    bool grounded() const { return groundedWheelCount() > 0; }
    // Where a grounded wheel touches (world space); the wheel's lowest point otherwise.
    Vector3 WheelContactPoint(int index) const;
    // The collider under a grounded wheel (valid this frame), else null.
    Collider* WheelGroundCollider(int index) const;
    // World placement of a wheel's centre, steering and spin included.
    Vector3 WheelPosition(int index) const;
    Quaternion WheelRotation(int index) const;

    RigidBody& rigid() const;
    bool hasRigid() const;
    // Bullet's vehicle once the truck has stepped (null before): read-only, for tools that
    // compare our trucks with bare Bullet ones.
    const btRaycastVehicle* bulletVehicle() const { return vehicle_.get(); }

    // Puts the truck upright where it stands, a little higher, at rest.
    void ResetNow();
    // The controller's own contact effects, for game contact steps that take over:
    // a spark at the first contact point, and the crash sound with the contact's impulse.
    void ContactSparks(const Collision& collision);
    void CrashSound(const Collision& collision);

    // Hooks for game code.
    Event<VehicleController&> onPhysicsStep;  // every physics step, after inputs were applied
    Event<VehicleController&> onFrameUpdate;  // every frame
    // A new contact. With subscribers the game's step replaces the built-in one
    // (sparks, then the crash sound above minimumCollisionForce); call ContactSparks and
    // CrashSound from it as needed.
    Event<VehicleController&, const Collision&> onCollisionEnter;
    Event<VehicleController&, const Collision&> onCollisionExit;
    Event<VehicleController&, float /*impulse N·s*/, const Vector3& /*point*/> onCrash;
    Event<VehicleController&, const Vector3& /*point*/, const Vector3& /*normal*/> onSpark;
    Event<VehicleController&> onRepair;
    Event<VehicleController&> onReset;

    void Awake() override;
    void OnDisable() override;
    void FixedUpdate() override;
    void Update() override;
    void OnCollisionEnter(const Collision& collision) override;
    void OnCollisionExit(const Collision& collision) override;

private:
    // An input within [lo, hi]; anything not finite reads as none.
    static float ClampInput(float v, float lo, float hi) { return std::isfinite(v) ? std::clamp(v, lo, hi) : 0.f; }
    // The chassis body once the raycast vehicle stands on it, else null.
    RigidBody* EnsureVehicle();
    void ReleaseVehicle();
    void ApplyInputs(RigidBody& body, const Vector3& velocity, float dt);
    void UpdateGearbox(float dt);
    void UpdateRighting(const RigidBody& body, const Vector3& up, float dt);
    void Stabilise(RigidBody& body, const Vector3& up);
    void SyncWheelObjects();

    std::vector<WheelSpec> wheels_;
    // The objects, not their transforms: telling an empty one is then one step shorter.
    std::vector<Handle<GameObject>> wheelObjects_;
    Handle<RigidBody> rigid_;

    float engineTorque_ = 3500.f;
    float maxspeed_ = 120.f;
    float brakeTorque_ = 4000.f;
    float minEngineRPM_ = 1000.f;
    float maxEngineRPM_ = 6500.f;
    float maxSteerAngle_ = 32.f;
    float minimumCollisionForce_ = 5.f;

    float speed_ = 0.f;
    float forwardSpeed_ = 0.f;
    int direction_ = 1;
    bool changingGear_ = false;
    float gearTimer_ = 0.f;
    int currentGear_ = 0;
    int targetGear_ = 0;
    std::vector<float> gearRatios_{1.0f, 0.85f, 0.72f, 0.62f, 0.55f};
    float engineRPM_ = 0.f;
    float steerAngle_ = 0.f;
    float throttle_ = 0.f;

    bool canControl_ = true;
    bool aiControlled_ = false;
    bool autoReverse_ = true;
    bool autoReset_ = true;
    bool repairNow_ = false;
    float upsideDownTime_ = 0.f;

    float gasInput_ = 0.f;
    float brakeInput_ = 0.f;
    float steerInput_ = 0.f;
    float handbrakeInput_ = 0.f;

    int poweredWheels_ = 0;
    // Kept results of the step's divisions, each with the value it was worked out for.
    float rollingPerWheel_ = 0.f;
    float bandFor_ = std::numeric_limits<float>::quiet_NaN();
    float band_ = 0.f;
    int gearFactorOf_ = -1;
    float gearFactor_ = 1.f;
    float frictionOf_ = std::numeric_limits<float>::quiet_NaN();
    float frictionGrip_ = 1.f;

    std::unique_ptr<WheelRaycaster> raycaster_;
    std::unique_ptr<btRaycastVehicle> vehicle_;
    bool actionAdded_ = false;
};

}  // namespace engine
