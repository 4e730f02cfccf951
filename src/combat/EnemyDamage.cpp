/*
 * Dents an opponent's body on hard contacts, lowers a mass for a moment after strong hits, and
 * pulls dents back out frame by frame. A contact passes the force gate, then the mass drop, then
 * the dents, and in free style each dented mesh counts towards the score. The public settings are
 * copied into dents_ before it is initialised, repaired or dented, so a value changed at run time
 * counts from the next use.
 */
#include "combat/EnemyDamage.h"

#include "combat/MassDropTimer.h"
#include "combat/OpponentDriver.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collision.h"
#include "platform/physics/RigidBody.h"
#include "platform/ui/Animation.h"
#include "platform/vehicle/VehicleController.h"
#include "progress/Constant.h"
#include "run/RunHud.h"

using namespace engine;

void EnemyDamage::Start() {
    if (useDamage) DamageInit();
}

void EnemyDamage::SyncSettings() {
    dents_.settings.damageRadius = damageRadius;
    dents_.settings.randomizeVertices = randomizeVertices;
    dents_.settings.maximumDamage = maximumDamage;
    dents_.damageMultiplier = damageMultiplier;
    dents_.minimumVertDistanceForDamagedMesh = minimumVertDistanceForDamagedMesh;
    dents_.rot = rot;
}

void EnemyDamage::DamageInit() { LoadOriginalMeshData(); }

void EnemyDamage::LoadOriginalMeshData() {
    SyncSettings();  // the dents are prepared for the radius set now
    dents_.Init(gameObject(), deformableMeshFilters,
                {FrontLeftWheelTransform, FrontRightWheelTransform, RearLeftWheelTransform, RearRightWheelTransform});
}

void EnemyDamage::Update() {
    // Both flags must agree: sleep stays true until a contact leaves a dent, so a repair request
    // on an undented truck waits here.
    if (!useDamage || sleep || !repairNow) return;
    if (!dents_.initialised()) LoadOriginalMeshData();
    SyncSettings();
    sleep = dents_.Repair(Time::deltaTime());
    if (sleep) repairNow = false;
}

void EnemyDamage::OnCollisionEnter(const Collision& collision) {
    const float impact = glm::length(collision.relativeVelocity());
    if (collision.contactCount() == 0 || impact < minimumCollisionForce) return;

    if ((collision.CompareTag("Player") && gameObject().name() == "Truck") || collision.CompareTag("capsule")) {
        temp = collision.gameObject();
        if (auto* body = GetComponent<RigidBody>(); body && glm::length(body->velocity()) > minimumCollisionForce)
            Reduce_Wait_ForInstance();
    } else if (collision.CompareTag("Player")) {
        SelfMassReduce = true;
        if (impact > minimumCollisionForce + 20.f) Reduce_Wait_ForInstance();
    }

    if (!useDamage) return;
    if (!dents_.initialised()) LoadOriginalMeshData();
    SyncSettings();
    const TruckDents::Result dent = dents_.Dent(collision, transform(), minimumCollisionForce, &localVector_);
    if (!dent.dented) return;
    sleep = false;
    if (!Constant::isFreeStyleMode) return;
    // The count carries over between contacts. From 3, a hit that dents three meshes counts 4,
    // then 5, which shows 50 and resets to 0, then 1.
    for (int i = 0; i < dent.meshesDented; ++i)
        if (++DestructionCount % 5 == 0) {
            DestructionCount = 0;
            if (RunHud* hud = RunHud::current.get()) hud->showCarDestructionStats(50);
        }
}

// The self flag wins over temp and is cleared as it is used, so one request drops one mass.
void EnemyDamage::Reduce_Wait_ForInstance() {
    if (SelfMassReduce) {
        SelfMassReduce = false;
        MassDropTimer::Drop(gameObject(), kDropSelf, kDropSeconds);
    } else if (temp) {
        MassDropTimer::Drop(*temp, kDropOther, kDropSeconds);
    }
}

void EnemyDamage::Trun_offAnimator() {
    if (auto* anim = GetComponent<Animation>()) anim->enabled(false);
    if (auto* driver = GetComponent<OpponentDriver>()) driver->enabled(true);
    if (auto* vc = GetComponent<VehicleController>()) vc->enabled(true);
    // The components are switched first, so the object becomes active again with its new set
    // enabled.
    gameObject().SetActive(false);
    gameObject().SetActive(true);
}
