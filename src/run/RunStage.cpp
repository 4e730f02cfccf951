/*
 * Looks the truck up through the current stage on each call, passing null along when a link is
 * missing.
 */
#include "run/RunStage.h"

#include "platform/vehicle/VehicleController.h"

using namespace engine;

GameObject* RunStage::Player() {
    RunStage* stage = current.get();
    return stage ? stage->PlayerCar.get() : nullptr;
}

VehicleController* RunStage::PlayerController() {
    GameObject* car = Player();
    return car ? car->GetComponent<VehicleController>() : nullptr;
}
