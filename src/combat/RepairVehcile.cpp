/*
 * Asks the player's controller for a repair, from a direct call or from the trigger when `pickup`
 * is set; without a controller it only logs a warning.
 */
#include "combat/RepairVehcile.h"

#include "combat/LevelFailTriger.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/vehicle/VehicleController.h"
#include "run/RunStage.h"

void RepairVehcile::ondownRepair() {
    if (engine::VehicleController* vc = RunStage::PlayerController())
        vc->repairNow(true);
    else
        engine::Log::Warning("RepairVehcile: no player truck to repair");
}

void RepairVehcile::OnUpReapiar() {}

void RepairVehcile::OnTriggerEnter(engine::Collider& other) {
    if (!pickup || !LevelFailTriger::Entrant(other)->CompareTag("Player")) return;
    ondownRepair();
    // Reached even when no controller was found, so the pickup is spent either way.
    gameObject().SetActive(false);
}
