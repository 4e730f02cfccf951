/*
 * Turns an opponent's entry into a lost race while the player's finish is not yet recorded, and
 * supplies the collider-to-truck lookup that the finish, pit and prop triggers share.
 */
#include "combat/LevelFailTrigger.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "progress/Constant.h"
#include "run/RunHud.h"

using namespace engine;

GameObject* LevelFailTrigger::Entrant(Collider& other) {
    // A collider without a body stands for itself, so callers need no null check.
    if (RigidBody* body = other.attachedRigidbody()) return &body->gameObject();
    return &other.gameObject();
}

void LevelFailTrigger::OnTriggerEnter(Collider& other) {
    GameObject* who = Entrant(other);
    if (!who->CompareTag("Enemy") || Constant::islevelComplete) return;
    Log::Info("***************************");
    if (RunHud* hud = RunHud::current.get()) hud->ShowFailedDialog(RunHud::FailReason::RivalFinishedFirst);
}
