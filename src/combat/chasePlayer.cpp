/*
 * Start settles on one target, and a tagged truck entering the volume is turned to it and moved
 * one frame's step.
 */
#include "combat/chasePlayer.h"

#include "combat/LevelFailTriger.h"
#include "levelplay/LevelLoader.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

using namespace engine;

void chasePlayer::Start() {
    if (target)
        player = target;
    else if (LevelLoader* loader = LevelLoader::instance.get())
        player = &loader->transform();
}

void chasePlayer::OnTriggerEnter(Collider& other) {
    GameObject* who = LevelFailTriger::Entrant(other);
    if (!who->CompareTag("Truck") || !player) return;
    Transform& t = who->transform();
    const Vector3 to = player->position() - t.position();
    // At the target itself there is no direction to turn to.
    if (glm::length(to) < 1e-4f) return;
    t.LookAt(player->position());
    // At 4 units/s a 0.02 s frame moves it 0.08 units.
    t.position(t.position() + t.forward() * (static_cast<float>(MoveSpeed) * Time::deltaTime()));
}
