/*
 * Start caches the truck's controller and Update copies its front-left contact to the shadow
 * object's active flag; when either is gone, the shadow keeps the state it last had.
 */
#include "presentation/ShadowController.h"

#include "platform/core/Log.h"
#include "platform/core/Time.h"

void ShadowController::Start() {
    playerCarController = GetComponent<engine::VehicleController>();
    if (!playerCarController) engine::Log::Warning("ShadowController on '" + name() + "' has no vehicle controller");
}

void ShadowController::Update() {
    if (engine::Time::frameCount() % 4 != 0) return;
    engine::VehicleController* controller = playerCarController.get();
    engine::GameObject* shadow = shadowPlane.get();
    if (!controller || !shadow) return;
    shadow->SetActive(controller->frontLeftGrounded());
}
