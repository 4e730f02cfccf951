/*
 * Sends a repair request to the player's controller, whether called directly or by the trigger of
 * a pickup, and logs a warning when there is no controller.
 */
#include "combat/RepairVehicle.h"

#include "combat/LevelFailTrigger.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/vehicle/VehicleController.h"
#include "run/RunStage.h"

void RepairVehicle::ondownRepair() {
    if (engine::VehicleController* vc = RunStage::PlayerController())
        vc->repairNow(true);
    else
        engine::Log::Warning("RepairVehicle: no player truck to repair");
}

void RepairVehicle::OnUpRepair() {}

void RepairVehicle::OnTriggerEnter(engine::Collider& other) {
    // With `pickup` false the trigger does nothing, and the object stays active for direct calls.
    if (!pickup || !LevelFailTrigger::Entrant(other)->CompareTag("Player")) return;
    ondownRepair();
    gameObject().SetActive(false);
}
