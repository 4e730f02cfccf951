/*
 * Finds the vehicle controller once at start, then switches the shadow object by the wheel's
 * ground contact.
 */
#include "presentation/ShadowControler.h"

#include "platform/core/Log.h"
#include "platform/core/Time.h"

void ShadowControler::Start() {
    playerCarController = GetComponent<engine::VehicleController>();
    if (!playerCarController) engine::Log::Warning("ShadowControler on '" + name() + "' has no vehicle controller");
}

void ShadowControler::Update() {
    // Frames 4, 8 and 12 get through, so the shadow may trail the wheel by three frames.
    if (engine::Time::frameCount() % 4 != 0) return;
    engine::VehicleController* controller = playerCarController.get();
    engine::GameObject* shadow = shadowPlaner.get();
    if (!controller || !shadow) return;
    shadow->SetActive(controller->frontLeftGrounded());
}
