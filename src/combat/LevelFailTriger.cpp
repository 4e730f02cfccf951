/*
 * Resolves a collider to the object that counts as entering, a lookup other trigger volumes share,
 * and shows the failed dialog when an Enemy arrives before the level is complete.
 */
#include "combat/LevelFailTriger.h"

#include "levelplay/GamePlayHud.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "progress/Constant.h"

using namespace engine;

GameObject* LevelFailTriger::Entrant(Collider& other) {
    // A truck's part may lack the tag its root carries, so the body's object goes first.
    if (RigidBody* body = other.attachedRigidbody()) return &body->gameObject();
    return &other.gameObject();
}

void LevelFailTriger::OnTriggerEnter(Collider& other) {
    GameObject* who = Entrant(other);
    if (!who->CompareTag("Enemy") || Constant::islevelComplete) return;
    Log::Info("***************************");
    if (GamePlayHud* hud = GamePlayHud::gph.get()) hud->ShowFailedDialog();
}
