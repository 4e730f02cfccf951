/*
 * Steers a truck round a loop of waypoints by turning a guide agent's wish into pedal and wheel
 * inputs. Each FixedUpdate first refreshes the brake zone state, then WaypointStep picks the
 * target and DriveTowards computes steerInput, brakeInput and gasInput from it, and finally
 * HandOverInputs limits, smooths and writes them to the controller. The order matters, since
 * DriveTowards reads the zone state and HandOverInputs reads what DriveTowards stored. Update only
 * holds the guide in its place under the truck.
 */
#include "platform/vehicle/CarAI.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/vehicle/BrakeZone.h"
#include "platform/vehicle/NavAgent.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/WaypointContainer.h"

namespace engine {

namespace {
float Lerp01(float a, float b, float t) {
    // A NaN would pass through clamp, so it counts as the far end: 0 / 0 yields b.
    if (std::isnan(t)) t = 1.f;
    return a + (b - a) * std::clamp(t, 0.f, 1.f);
}
}  // namespace

VehicleController* CarAI::carController() const { return carController_.get(); }
NavAgent* CarAI::navigatorAgent() const { return navigator.get(); }

void CarAI::Awake() { carController_ = Handle<VehicleController>(GetComponent<VehicleController>()); }

void CarAI::Start() {
    // A second try, for a controller that was not there yet in Awake.
    if (!carController_) carController_ = Handle<VehicleController>(GetComponent<VehicleController>());
    if (VehicleController* c = carController_.get())
        c->aiControlled(true);
    else
        Log::Error("CarAI on '" + name() + "': no VehicleController on the truck; it will not drive");
    if (!waypointsContainer)
        waypointsContainer = Handle<WaypointContainer>(GameObject::FindObjectOfType<WaypointContainer>());
    CreateNavigator();
}

void CarAI::CreateNavigator() {
    if (navigator) return;
    GameObject& child = gameObject().CreateChild("Navigator");
    NavAgent& agent = child.AddComponent<NavAgent>();
    agent.radius(1.f);
    agent.speed(1.f);
    agent.height(1.f);
    agent.avoidancePriority(99);
    navigator = Handle<NavAgent>(agent);
    PlaceNavigator();
}

void CarAI::PlaceNavigator() {
    NavAgent* agent = navigator.get();
    if (!agent) return;
    VehicleController* c = carController_.get();
    const int wheelCount = c ? c->wheelCount() : 0;
    // The wheels of a truck never change once it is built: the place is worked out again only
    // for another truck.
    if (placedFor_.get() != c || placedWheels_ != wheelCount) {
        // placedWheels_ starts at -1, which no wheel count matches, so the first call works the
        // place out even without a controller.
        placedFor_ = Handle<VehicleController>(c);
        placedWheels_ = wheelCount;
        navigatorPlace_ = FrontWheelsCentre(c);
    }
    Transform& t = agent->transform();
    // The agent is a child of the truck, so any drift of its own shows up as a local offset and is
    // undone here; the transform is written only when it differs.
    if (t.localPosition() != navigatorPlace_) t.localPosition(navigatorPlace_);
    if (t.localRotation() != Quaternion(1.f, 0.f, 0.f, 0.f)) t.localRotation(Quaternion(1.f, 0.f, 0.f, 0.f));
}

Vector3 CarAI::FrontWheelsCentre(const VehicleController* c) {
    if (!c || c->wheelCount() == 0) return Vector3(0.f);
    // Front wheels: the steering ones, or else those farthest forward.
    const auto& wheels = c->wheels();
    const bool anySteers = std::any_of(wheels.begin(), wheels.end(), [](const auto& w) { return w.steerable; });
    float front = -1e9f;
    for (const auto& w : wheels) front = std::max(front, w.position.z);
    Vector3 sum(0.f);
    int n = 0;
    // With steering wheels at z 1.5 and 0.5, both count and the centre lies at z 1. If none
    // steers, only wheels within a millimetre of the foremost count.
    for (const auto& w : wheels)
        if (anySteers ? w.steerable : std::abs(w.position.z - front) < 1e-3f) {
            sum += w.position;
            ++n;
        }
    // x stays 0 to keep the guide on the truck's centre line even if the wheels are uneven.
    return n > 0 ? Vector3(0.f, sum.y / n, sum.z / n) : Vector3(0.f);
}

void CarAI::Update() { PlaceNavigator(); }

void CarAI::UpdateBrakeZone(const Vector3& position) {
    if (BrakeZone* zone = BrakeZone::At(position)) {
        inBrakeZone = true;
        maximumSpeedInBrakeZone = zone->targetSpeed;
    } else {
        // The old speed limit is left in place; it is read only while inBrakeZone is true.
        inBrakeZone = false;
    }
}

void CarAI::FixedUpdate() {
    VehicleController* c = carController_.get();
    if (!c || !c->canControl()) return;
    const Vector3 position = transform().position();
    UpdateBrakeZone(position);
    WaypointStep(position);
    // WaypointStep disables the component when there is nothing to follow; without this check the
    // previous step's inputs would be handed over again.
    if (!enabled()) return;
    HandOverInputs();
}

void CarAI::WaypointStep(const Vector3& position) {
    WaypointContainer* container = waypointsContainer.get();
    if (!container || container->count() == 0) {
        Log::Error("CarAI on '" + name() + "': no waypoints to follow" +
                   (container ? " (the container is empty)" : " (no waypoint container)") + "; disabling it");
        enabled(false);
        return;
    }
    const int n = container->count();
    // Brings the index back into range if the container has shrunk, or if it is negative: -1 of 5
    // becomes 4.
    if (currentWaypoint_ < 0 || currentWaypoint_ >= n) currentWaypoint_ = ((currentWaypoint_ % n) + n) % n;
    const Vector3 point = container->Point(currentWaypoint_);
    Vector3 toWaypoint = point - position;
    // Height is ignored, so a waypoint above or below the truck still counts as passed.
    toWaypoint.y = 0.f;
    const bool passed = glm::length(toWaypoint) < nextWaypointPassRadius;
    // The index advances only when the waypoint was passed, by one per step, and wraps from the
    // last to the first.
    if (passed && ++currentWaypoint_ == n) currentWaypoint_ = 0;
    DriveTowards(passed ? container->Point(currentWaypoint_) : point, position);
}

void CarAI::DriveTowards(const Vector3& target, const Vector3& position) {
    VehicleController* c = carController_.get();
    if (!c) return;
    NavAgent* agent = navigator.get();

    // The guide's wish, in the truck's own frame. Off the mesh (or with no mesh at all)
    // the guide has no wish: head straight for the target instead.
    Vector3 desired(0.f);
    if (agent && agent->isOnNavMesh()) {
        desired = agent->desiredVelocity();
    } else {
        Vector3 to = target - position;
        to.y = 0.f;
        if (glm::length(to) > 1e-4f) desired = glm::normalize(to) * (agent ? agent->speed() : 1.f);
    }
    // Only the sideways part is used: worked out here (as InverseTransformDirection does),
    // the rest of the turned vector is left out.
    const float sideways = (glm::inverse(transform().rotation()) * desired).x;
    // The guide's speed is 1, so sideways is about the sine of the angle to its wish: 0.4 gives
    // 0.6 steering, and full lock comes from about 0.67.
    const float s = std::clamp(1.5f * sideways, -1.f, 1.f);
    // Set after the wish was read, so the steering above follows a destination given in an earlier
    // step.
    if (agent) agent->SetDestination(target);

    const float speed = c->speed();
    if (c->direction() == 1)
        steerInput = ignoreWaypointNow ? 0.f : s;
    else
        steerInput = -s;

    // With a zone speed of 30, braking starts above 30, is half at 45 and full from 60. A zone
    // speed of zero or less means full brake and also avoids the division.
    if (inBrakeZone)
        brakeInput = maximumSpeedInBrakeZone > 0.f
                         ? Lerp01(0.f, 1.f, (speed - maximumSpeedInBrakeZone) / maximumSpeedInBrakeZone)
                         : 1.f;
    else if (speed < 25.f)
        brakeInput = 0.f;
    else
        brakeInput = Lerp01(0.f, 0.25f, std::abs(steerInput));

    if (c->changingGear())
        gasInput = 0.f;
    else if (inBrakeZone)
        gasInput = maximumSpeedInBrakeZone > 0.f ? Lerp01(1.f, 0.f, speed / maximumSpeedInBrakeZone) : 0.f;
    else if (speed < 10.f)
        gasInput = 1.f;
    else
        gasInput = std::clamp(1.f - std::abs(s / 5.f), 0.5f, 1.f);
}

void CarAI::HandOverInputs() {
    VehicleController* c = carController_.get();
    if (!c) return;
    const float speed = c->speed();
    float throttle = 0.f;
    if (c->direction() == 1) {
        throttle = gasInput;
        if (limitSpeed) {
            const float t = maximumSpeed > 0.f ? speed / maximumSpeed : 1.f;
            // The ramp from 10 to 0 is cut at 1, so the gas fades only over the last tenth: with a
            // maximum of 100 it is full up to 90, half at 95 and zero at 100.
            throttle *= std::clamp(Lerp01(10.f, 0.f, t), 0.f, 1.f);
        }
    }
    float steering = steerInput;
    // Starts from the controller's present steering and closes part of the gap: 40% for a delta of
    // 0.02 s, all of it from 0.05 s.
    if (smoothedSteer) steering = Lerp01(c->steerInput(), steerInput, 20.f * Time::deltaTime());
    c->gasInput(throttle);
    c->steerInput(steering);
    // When not driving forward the throttle stays 0 and the gas wish goes to the brake input
    // instead; brakeInput is then unused.
    c->brakeInput(c->direction() == 1 ? brakeInput : gasInput);
}

}  // namespace engine
