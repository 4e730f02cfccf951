/*
 * Passes contacts and repair steps to the dents helper, which holds the dent state. Both paths go
 * through Prepare first, so they work even before Start has run. The repair step is driven by the
 * controller's onRepair event, subscribed only while this component is enabled.
 */
#include "combat/PlayerDents.h"

#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collision.h"
#include "platform/vehicle/VehicleController.h"

using namespace engine;

void PlayerDents::Start() { Prepare(); }

// Settings are copied on each call, so changed fields take effect at the next dent or repair; the
// meshes are set up only once.
void PlayerDents::Prepare() {
    dents_.settings.damageRadius = damageRadius;
    dents_.settings.randomizeVertices = randomizeVertices;
    dents_.settings.maximumDamage = maximumDamage;
    dents_.damageMultiplier = damageMultiplier;
    if (!dents_.initialised()) dents_.Init(gameObject(), deformableMeshFilters, wheels);
}

void PlayerDents::OnEnable() {
    auto* vc = GetComponent<VehicleController>();
    if (!vc || subscribed_) return;
    subscription_ = vc->onRepair.Subscribe([this](VehicleController& c) { RepairStep(c, Time::fixedDeltaTime()); });
    subscribed_ = true;
}

void PlayerDents::OnDisable() {
    if (!subscribed_) return;
    // The callback captures `this`, so it must not outlive the component.
    if (auto* vc = GetComponent<VehicleController>()) vc->onRepair.Unsubscribe(subscription_);
    subscribed_ = false;
}

void PlayerDents::Dent(const Collision& collision, float minimumCollisionForce) {
    if (!useDamage) return;
    Prepare();
    dents_.Dent(collision, transform(), minimumCollisionForce);
}

void PlayerDents::RepairStep(VehicleController& vc, float dt) {
    // With damage off there is nothing to pull out, so the request is cleared at once.
    if (!useDamage) {
        vc.repairNow(false);
        return;
    }
    Prepare();
    if (dents_.Repair(dt)) vc.repairNow(false);
}
