#include "platform/vehicle/VehicleController.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/BulletConvert.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicMaterial.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/vehicle/WheelRaycaster.h"

namespace engine {

using bt::FromBt;
using bt::ToBt;

namespace {

constexpr float kUpsideDownDelay = 1.f;  // seconds before an overturned truck is righted
constexpr float kRightingSpeed = 5.f;    // km/h: only a truck that has come to rest is righted
constexpr float kGearShiftTime = 0.25f;
constexpr float kReverseSpeedLimit = 40.f;  // km/h
constexpr float kAutoReverseSpeed = 3.f;    // km/h
// Coasting: rolling resistance of monster tyres on dirt (a coefficient), and the engine's
// braking in first gear in m/s² (less in the higher gears).
constexpr float kRollingResistance = 0.025f;
constexpr float kEngineBrakeDecel = 1.3f;

// The raycast vehicle, stepped by the world at the start of each step; it stands down if
// its chassis body has gone.
class TruckVehicle final : public btRaycastVehicle {
public:
    TruckVehicle(const btVehicleTuning& tuning, RigidBody& chassis, WheelRaycaster& rays)
        : btRaycastVehicle(tuning, &chassis.bulletBody(), &rays), chassis_(chassis), rays_(rays) {}
    void updateAction(btCollisionWorld*, btScalar step) override {
        rays_.ClearHits();
        if (chassis_) updateVehicle(step);
    }

private:
    Handle<RigidBody> chassis_;
    WheelRaycaster& rays_;
};

}  // namespace

VehicleController::VehicleController(std::vector<WheelSpec> wheels) : wheels_(std::move(wheels)) {}

VehicleController::~VehicleController() { ReleaseVehicle(); }

// --- tuning ----------------------------------------------------------------------------------------

namespace {
bool TuningOk(float value, const char* what, const GameObject& go) {
    if (std::isfinite(value) && value >= 0.f) return true;
    Log::Error(std::string("Refused ") + what + " " + std::to_string(value) + " for '" + go.name() + "'");
    return false;
}
}  // namespace

void VehicleController::engineTorque(float value) {
    if (TuningOk(value, "engine torque", gameObject())) engineTorque_ = value;
}
void VehicleController::maxspeed(float value) {
    if (TuningOk(value, "maximum speed", gameObject())) maxspeed_ = value;
}
void VehicleController::brakeTorque(float value) {
    if (TuningOk(value, "brake torque", gameObject())) brakeTorque_ = value;
}
void VehicleController::minEngineRPM(float value) {
    if (TuningOk(value, "minimum engine RPM", gameObject())) minEngineRPM_ = value;
}
void VehicleController::maxEngineRPM(float value) {
    if (TuningOk(value, "maximum engine RPM", gameObject())) maxEngineRPM_ = value;
}
void VehicleController::maxSteerAngle(float value) {
    if (TuningOk(value, "steering angle", gameObject())) maxSteerAngle_ = std::min(value, 60.f);
}

void VehicleController::direction(int value) {
    if (value != 1 && value != -1) {
        Log::Error("Refused driving direction " + std::to_string(value) + " for '" + gameObject().name() +
                   "'; use 1 or -1");
        return;
    }
    direction_ = value;
}

// --- wheels ----------------------------------------------------------------------------------------

bool VehicleController::WheelGrounded(int index) const {
    if (!vehicle_ || index < 0 || index >= vehicle_->getNumWheels()) return false;
    return vehicle_->getWheelInfo(index).m_raycastInfo.m_isInContact;
}

int VehicleController::groundedWheelCount() const {
    int n = 0;
    for (int i = 0; i < wheelCount(); ++i) n += WheelGrounded(i) ? 1 : 0;
    return n;
}

Vector3 VehicleController::WheelContactPoint(int index) const {
    if (!vehicle_ || index < 0 || index >= vehicle_->getNumWheels()) return transform().position();
    const btWheelInfo& w = vehicle_->getWheelInfo(index);
    if (w.m_raycastInfo.m_isInContact) return FromBt(w.m_raycastInfo.m_contactPointWS);
    return FromBt(w.m_raycastInfo.m_hardPointWS +
                  w.m_raycastInfo.m_wheelDirectionWS * (w.m_raycastInfo.m_suspensionLength + w.m_wheelsRadius));
}

Collider* VehicleController::WheelGroundCollider(int index) const {
    if (!WheelGrounded(index) || !raycaster_) return nullptr;
    return raycaster_->Hit(index);
}

Vector3 VehicleController::WheelPosition(int index) const {
    if (!vehicle_ || index < 0 || index >= vehicle_->getNumWheels())
        return index >= 0 && index < wheelCount() ? transform().TransformPoint(wheels_[index].position)
                                                  : transform().position();
    return FromBt(vehicle_->getWheelInfo(index).m_worldTransform.getOrigin());
}

Quaternion VehicleController::WheelRotation(int index) const {
    if (!vehicle_ || index < 0 || index >= vehicle_->getNumWheels()) return transform().rotation();
    return FromBt(vehicle_->getWheelInfo(index).m_worldTransform.getRotation());
}

bool VehicleController::hasRigid() const { return static_cast<bool>(rigid_); }

RigidBody& VehicleController::rigid() const {
    if (RigidBody* b = rigid_.get()) return *b;
    if (RigidBody* b = GetComponent<RigidBody>()) return *b;
    // BuildTruck and every truck template add one; reaching here is a content error.
    Log::Error("VehicleController on '" + gameObject().name() + "' has no RigidBody; adding one");
    return gameObject().AddComponent<RigidBody>(1500.f);
}

// --- lifecycle -------------------------------------------------------------------------------------

void VehicleController::Awake() {
    rigid_ = Handle<RigidBody>(GetComponent<RigidBody>());
    if (wheels_.empty()) {
        Log::Warning("VehicleController on '" + gameObject().name() + "' has no wheels; using four default ones");
        wheels_ = TruckSpec{}.DefaultWheels();
    }
}

void VehicleController::OnDisable() { ReleaseVehicle(); }

RigidBody* VehicleController::EnsureVehicle() {
    RigidBody* body = rigid_.get();
    if (!body) {
        rigid_ = Handle<RigidBody>(GetComponent<RigidBody>());
        body = rigid_.get();
    }
    if (!body) {
        if (vehicle_) ReleaseVehicle();
        return nullptr;
    }
    if (vehicle_) return body;
    PhysicsWorld& world = PhysicsWorld::Get();
    world.SyncToBullet();
    if (!body->inWorld()) return nullptr;

    btRaycastVehicle::btVehicleTuning tuning;
    auto rays = std::make_unique<WheelRaycaster>(world.bulletWorld(), body->bulletBody());
    vehicle_ = std::make_unique<TruckVehicle>(tuning, *body, *rays);
    raycaster_ = std::move(rays);
    vehicle_->setCoordinateSystem(0, 1, 2);
    // Taken here, at the first step, rather than when the truck is built: a gameplay screen
    // makes its trucks before its HUD chooses the driving behaviour, and a truck built then
    // would otherwise keep the behaviour of whatever screen ran before.
    body->angularDrag(DrivingPreset::For(behaviorType).angularDrag);
    const float weight = body->mass() * 9.81f;
    poweredWheels_ = 0;
    rollingPerWheel_ = kRollingResistance * 9.81f / static_cast<float>(wheelCount());
    for (const WheelSpec& w : wheels_) {
        poweredWheels_ += w.powered ? 1 : 0;
        // Bullet places wheels relative to the centre of mass.
        const Vector3 connection = w.position - body->centerOfMass();
        btWheelInfo& info = vehicle_->addWheel(ToBt(connection), btVector3(0, -1, 0), btVector3(-1, 0, 0),
                                               w.suspensionRestLength, w.radius, tuning, w.steerable);
        info.m_suspensionStiffness = w.suspensionStiffness;
        info.m_wheelsDampingCompression = w.dampingCompression;
        info.m_wheelsDampingRelaxation = w.dampingRelaxation;
        info.m_maxSuspensionTravelCm = w.maxSuspensionTravel * 100.f;
        info.m_frictionSlip = w.frictionSlip;
        info.m_rollInfluence = w.rollInfluence;
        // Enough for a hard landing from a jump.
        info.m_maxSuspensionForce = weight * 3.f;
    }
    // Stepped before gravity and integration rather than after: velocities read after the
    // step are then those of a truck at rest, not of one being lifted by its springs.
    world.AddPreStepAction(*vehicle_);
    actionAdded_ = true;

    wheelObjects_.clear();
    for (int i = 0; i < wheelCount(); ++i) {
        Transform* t = transform().Find("Wheel_" + std::to_string(i));
        wheelObjects_.emplace_back(t ? &t->gameObject() : nullptr);
    }
    return body;
}

void VehicleController::ReleaseVehicle() {
    if (vehicle_ && actionAdded_)
        if (PhysicsWorld* w = PhysicsWorld::Find()) w->RemovePreStepAction(*vehicle_);
    actionAdded_ = false;
    vehicle_.reset();
    raycaster_.reset();
}

// --- per step --------------------------------------------------------------------------------------

void VehicleController::FixedUpdate() {
    RigidBody* chassis = EnsureVehicle();
    if (!chassis) return;
    RigidBody& body = *chassis;
    const float dt = Time::fixedDeltaTime();
    const Vector3 v = body.velocity();
    // Read once: nothing below moves the truck before the righting does.
    const Quaternion rotation = transform().rotation();
    speed_ = 3.6f * glm::length(v);
    forwardSpeed_ = 3.6f * glm::dot(v, rotation * math::Forward());

    ApplyInputs(body, v, dt);
    const Vector3 up = rotation * math::Up();
    Stabilise(body, up);
    UpdateRighting(body, up, dt);
    if (repairNow_) onRepair.Raise(*this);
    onPhysicsStep.Raise(*this);
}

void VehicleController::UpdateGearbox(float dt) {
    const int n = std::max(1, gearCount());
    // Divisions are the dearest part of a truck's step: those of unchanged values are kept.
    if (maxspeed_ != bandFor_) {
        bandFor_ = maxspeed_;
        band_ = std::max(maxspeed_, 1.f) / static_cast<float>(n);
    }
    const float band = band_;
    const float s = std::abs(forwardSpeed_);
    if (direction_ < 0) {
        targetGear_ = 0;
    } else if (!changingGear_) {
        if (currentGear_ < n - 1 && s > band * (currentGear_ + 1) * 0.95f)
            targetGear_ = currentGear_ + 1;
        else if (currentGear_ > 0 && s < band * currentGear_ * 0.8f)
            targetGear_ = currentGear_ - 1;
        else
            targetGear_ = currentGear_;
    }
    if (targetGear_ != currentGear_ && !changingGear_) {
        changingGear_ = true;
        gearTimer_ = kGearShiftTime;
    }
    if (changingGear_) {
        gearTimer_ -= dt;
        if (gearTimer_ <= 0.f) {
            currentGear_ = targetGear_;
            changingGear_ = false;
        }
    }
    const float inGear = math::Clamp01((s - band * currentGear_) / band);
    const float revving = minEngineRPM_ + (maxEngineRPM_ - minEngineRPM_) * 0.3f * throttle_;
    engineRPM_ = std::max(minEngineRPM_ + (maxEngineRPM_ - minEngineRPM_) * inGear, s < 1.f ? revving : 0.f);
}

void VehicleController::ApplyInputs(RigidBody& body, const Vector3& v, float dt) {
    const DrivingPreset& preset = DrivingPreset::For(behaviorType);
    const float gas = canControl_ ? gasInput_ : 0.f;
    const float brake = canControl_ ? brakeInput_ : 0.f;
    const float steer = canControl_ ? steerInput_ : 0.f;
    const float handbrake = canControl_ ? handbrakeInput_ : 0.f;

    if (canControl_ && autoReverse_ && !aiControlled_) {
        if (direction_ == 1 && brake > 0.1f && gas < 0.05f && forwardSpeed_ < kAutoReverseSpeed)
            direction_ = -1;
        else if (direction_ == -1 && gas > 0.1f && brake < 0.05f && forwardSpeed_ > -kAutoReverseSpeed)
            direction_ = 1;
    }
    const float drive = direction_ == 1 ? gas : brake;
    const float braking = direction_ == 1 ? brake : gas;

    UpdateGearbox(dt);
    throttle_ = changingGear_ ? 0.f : drive;
    const float limit = direction_ == 1 ? maxspeed_ : std::min(maxspeed_, kReverseSpeedLimit);
    if (forwardSpeed_ * static_cast<float>(direction_) >= limit) throttle_ = 0.f;

    const int powered = poweredWheels_;
    if (currentGear_ != gearFactorOf_) {
        const int n = std::max(1, gearCount());
        gearFactorOf_ = currentGear_;
        gearFactor_ = math::Lerp(1.f, 0.55f, n > 1 ? static_cast<float>(currentGear_) / (n - 1) : 0.f);
    }
    const float gearFactor = gearFactor_;

    // Ground under the wheels: slippery surfaces grip less, mud drags.
    float groundDrag = 0.f;
    int grounded = 0;
    const float maxAngle = maxSteerAngle_ * math::Lerp(1.f, preset.highSpeedSteerLimit, math::Clamp01(speed_ / 120.f));
    steerAngle_ = math::MoveTowards(steerAngle_, steer * maxAngle, preset.steerSpeed * maxSteerAngle_ * dt);
    const float steering = steerAngle_ * math::kDeg2Rad;
    const float rolling = rollingPerWheel_;
    // Engine braking per driven wheel, the same for each of them.
    const float engineBrake = throttle_ <= 0.f && powered > 0 && !changingGear_
                                  ? kEngineBrakeDecel * gearFactor / static_cast<float>(powered)
                                  : 0.f;
    const float mass = body.mass();

    for (int i = 0; i < wheelCount(); ++i) {
        const WheelSpec& spec = wheels_[static_cast<std::size_t>(i)];
        // Written straight into Bullet's wheel: its setters do only this, one call each.
        btWheelInfo& info = vehicle_->m_wheelInfo[i];
        float grip = spec.frictionSlip * preset.gripScale * (spec.steerable ? 1.f : preset.rearGripScale);
        if (Collider* ground = WheelGroundCollider(i)) {
            const PhysicMaterial& material = ground->material();
            if (material.friction != frictionOf_) {
                frictionOf_ = material.friction;
                frictionGrip_ = std::clamp(material.friction / 0.6f, 0.15f, 1.5f);
            }
            grip *= frictionGrip_;
            groundDrag += material.extraDrag;
            ++grounded;
        }
        const bool handbraked = !spec.steerable && handbrake > 0.f;
        if (handbraked) grip *= 1.f - 0.5f * handbrake;
        info.m_frictionSlip = grip;

        const float force = spec.powered && powered > 0 ? static_cast<float>(direction_) * throttle_ * engineTorque_ *
                                                              gearFactor / (spec.radius * static_cast<float>(powered))
                                                        : 0.f;
        info.m_engineForce = force;
        info.m_steering = spec.steerable ? steering : 0.f;
        // A driven wheel is not braked; its braking is not worked out.
        if (force != 0.f) {
            info.m_brake = 0.f;
            continue;
        }
        float brakeImpulse = braking * brakeTorque_ / spec.radius * dt;
        if (handbraked) brakeImpulse += handbrake * brakeTorque_ * 2.f / spec.radius * dt;
        // Off the throttle a truck slows like one: its fat tyres' rolling resistance on every
        // wheel, and engine braking through the driven ones, strongest in the low gears (none
        // while the clutch is out for a gear change).
        if (throttle_ <= 0.f) {
            // engineBrake is already nought when no driven wheel brakes.
            const float decel = spec.powered ? rolling + engineBrake : rolling;
            brakeImpulse += decel * mass * dt;
        }
        info.m_brake = brakeImpulse;
    }

    if (body.isKinematic()) return;
    body.WakeUp();
    // Air drag keeps the top speed finite even when maxspeed is out of reach; mud adds its own.
    const float speed = glm::length(v);
    if (speed > 1e-3f) {
        Vector3 dragForce = -v * (speed * 2.2f);
        if (grounded > 0) dragForce += -v * (groundDrag / static_cast<float>(wheelCount()) * body.mass());
        body.AddForce(dragForce);
    }
}

void VehicleController::Stabilise(RigidBody& body, const Vector3& up) {
    // In the air only: ease pitch and roll towards level so jumps end on the wheels.
    if (body.isKinematic() || groundedWheelCount() > 0) return;
    const float k = DrivingPreset::For(behaviorType).stability;
    const Vector3 axis = glm::cross(up, math::Up());
    const Vector3 w = body.angularVelocity();
    const Vector3 tilt = w - math::Up() * glm::dot(w, math::Up());
    body.AddTorque(axis * (k * 4.f) - tilt * (k * 1.5f), ForceMode::Acceleration);
}

void VehicleController::UpdateRighting(const RigidBody& body, const Vector3& up, float dt) {
    const bool upsideDown = up.y < 0.f;
    const bool frozen = body.isKinematic();
    if (!autoReset_ || !upsideDown || frozen || speed_ >= kRightingSpeed) {
        upsideDownTime_ = 0.f;
        return;
    }
    upsideDownTime_ += dt;
    if (upsideDownTime_ > kUpsideDownDelay) ResetNow();
}

void VehicleController::ResetNow() {
    upsideDownTime_ = 0.f;
    Vector3 forward = transform().forward();
    forward.y = 0.f;
    if (glm::length(forward) < 1e-3f) forward = math::Forward();
    const Quaternion upright = math::LookRotation(glm::normalize(forward), math::Up());
    transform().SetPositionAndRotation(transform().position() + Vector3(0.f, 1.5f, 0.f), upright);
    if (RigidBody* body = rigid_.get()) {
        body->velocity(Vector3(0.f));
        body->angularVelocity(Vector3(0.f));
    }
    onReset.Raise(*this);
}

void VehicleController::Update() {
    // The wheel objects only carry what is drawn (the dents leave them alone); they catch up
    // on the first frame somebody sees.
    if (Engine::FramesDrawn()) SyncWheelObjects();
    onFrameUpdate.Raise(*this);
}

void VehicleController::SyncWheelObjects() {
    if (!vehicle_ || !rigid_) return;
    // Wheel objects directly under an unscaled truck get local placements from the chassis
    // frame (cheap); anything else goes through world placement. The chassis frame is worked
    // out at the first wheel that shows something: most frames of most trucks have none.
    bool framed = false;
    bool unscaled = false;
    btTransform chassisInv = btTransform::getIdentity();
    Vector3 com(0.f);
    for (int i = 0; i < wheelCount() && i < static_cast<int>(wheelObjects_.size()); ++i) {
        const GameObject* wheel = wheelObjects_[static_cast<std::size_t>(i)].get();
        if (!wheel) continue;
        // An empty wheel object shows nothing; placing it would only cost.
        if (wheel->children().empty() && wheel->components().size() <= 1) continue;
        Transform* t = &wheel->transform();
        if (!framed) {
            framed = true;
            unscaled = glm::length(transform().lossyScale() - Vector3(1.f)) < 1e-4f;
            chassisInv = rigid_->bulletBody().getWorldTransform().inverse();
            com = rigid_->centerOfMass();
        }
        // Placed by the last vehicle update; good enough for wheel meshes.
        const btTransform& xf = vehicle_->getWheelInfo(i).m_worldTransform;
        if (unscaled && t->parent() == &transform()) {
            const btTransform local = chassisInv * xf;
            t->localPosition(FromBt(local.getOrigin()) + com);
            t->localRotation(FromBt(local.getRotation()));
        } else {
            t->SetPositionAndRotation(FromBt(xf.getOrigin()), FromBt(xf.getRotation()));
        }
    }
}

// --- contacts --------------------------------------------------------------------------------------

void VehicleController::OnCollisionEnter(const Collision& collision) {
    if (onCollisionEnter.subscriberCount() > 0) {
        onCollisionEnter.Raise(*this, collision);
        return;
    }
    ContactSparks(collision);
    if (collision.contactCount() > 0 && glm::length(collision.relativeVelocity()) >= minimumCollisionForce_)
        CrashSound(collision);
}

void VehicleController::OnCollisionExit(const Collision& collision) { onCollisionExit.Raise(*this, collision); }

void VehicleController::ContactSparks(const Collision& collision) {
    if (collision.contactCount() == 0) return;
    const ContactPoint& c = collision.contacts().front();
    onSpark.Raise(*this, c.point, c.normal);
}

void VehicleController::CrashSound(const Collision& collision) {
    const Vector3 at = collision.contactCount() > 0 ? collision.contacts().front().point : transform().position();
    onCrash.Raise(*this, glm::length(collision.impulse()), at);
}

// --- building --------------------------------------------------------------------------------------

VehicleController& VehicleController::BuildTruck(GameObject& root, const TruckSpec& spec) {
    if (!spec.tag.empty()) root.tag(spec.tag);
    auto& box = root.AddComponent<BoxCollider>(spec.bodySize);
    box.center(spec.bodyCenter);
    auto& body = root.AddComponent<RigidBody>(spec.mass);
    body.centerOfMass(spec.centerOfMass);
    body.drag(0.02f);
    std::vector<WheelSpec> wheels = spec.wheels.empty() ? spec.DefaultWheels() : spec.wheels;
    if (spec.wheelObjects)
        for (std::size_t i = 0; i < wheels.size(); ++i) {
            GameObject& w = root.CreateChild("Wheel_" + std::to_string(i));
            w.transform().localPosition(wheels[i].position - Vector3(0.f, wheels[i].suspensionRestLength, 0.f));
        }
    auto& vc = root.AddComponent<VehicleController>(std::move(wheels));
    vc.engineTorque(spec.engineTorque);
    vc.maxspeed(spec.maxspeed);
    vc.brakeTorque(spec.brakeTorque);
    vc.minEngineRPM(spec.minEngineRPM);
    vc.maxEngineRPM(spec.maxEngineRPM);
    vc.maxSteerAngle(spec.maxSteerAngle);
    vc.minimumCollisionForce(spec.minimumCollisionForce);
    return vc;
}

}  // namespace engine
