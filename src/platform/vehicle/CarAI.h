#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/MathTypes.h"

namespace engine {

class NavAgent;
class VehicleController;
class WaypointContainer;

// Drives the VehicleController on its object along the level's loop of waypoints, with a
// navigation agent as guide round obstacles, slowing in brake zones. Every physics step it
// works out gas, brake and steering towards the current waypoint and hands them to the
// controller. Game AIs derive from it and reuse its steps.
class CarAI : public Component {
public:
    // The loop to follow; unset, the first container found in the scene at start.
    Handle<WaypointContainer> waypointsContainer;
    // A waypoint counts as passed within this many metres.
    float nextWaypointPassRadius = 8.0f;
    // Steer straight ahead while driving forward, whatever the guide says.
    bool ignoreWaypointNow = false;
    // Ease off the gas near maximumSpeed (km/h).
    bool limitSpeed = false;
    float maximumSpeed = 100.0f;
    // Move the wheels towards the wanted steering instead of snapping them there.
    bool smoothedSteer = true;

    int currentWaypoint() const { return currentWaypoint_; }
    VehicleController* carController() const;
    NavAgent* navigatorAgent() const;

    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;

protected:
    // The steps below take where the truck stands this step (its transform's position), read
    // once by the caller.
    // Follows the loop: advances past waypoints within the pass radius and steers towards
    // the current one. With no waypoints it logs an error and disables this component.
    void WaypointStep(const Vector3& position);
    // Gas, brake and steering towards `target`, guided by the navigator's desired velocity.
    void DriveTowards(const Vector3& target, const Vector3& position);
    // Writes the last step's inputs into the controller.
    void HandOverInputs();
    // inBrakeZone and maximumSpeedInBrakeZone from the zone the truck is in.
    void UpdateBrakeZone(const Vector3& position);
    // Keeps the guide at the front wheels' height and depth under the truck.
    void PlaceNavigator();

    Handle<NavAgent> navigator;
    Handle<VehicleController> carController_;
    float steerInput = 0.f;
    float gasInput = 0.f;
    float brakeInput = 0.f;
    bool inBrakeZone = false;
    float maximumSpeedInBrakeZone = 0.f;

private:
    void CreateNavigator();
    // Local place of the guide: the centre of the front wheels at their height and depth.
    static Vector3 FrontWheelsCentre(const VehicleController* c);

    int currentWaypoint_ = 0;
    Handle<VehicleController> placedFor_;
    int placedWheels_ = -1;
    Vector3 navigatorPlace_{0.f};
};

}  // namespace engine
