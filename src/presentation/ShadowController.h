#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"
#include "platform/physics/RigidBody.h"
#include "platform/vehicle/VehicleController.h"

// Shows a truck's blob shadow only while its front-left wheel touches the ground, checked
// every fourth frame.
class ShadowController : public engine::Component {
public:
    engine::Handle<engine::GameObject> shadowPlane;

    void Start() override;
    void Update() override;

private:
    engine::Handle<engine::VehicleController> playerCarController;
};
