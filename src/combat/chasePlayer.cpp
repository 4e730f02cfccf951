/*
 * Turns an entering truck to face a transform picked once in Start, then moves it along its new
 * heading.
 */
#include "combat/chasePlayer.h"

#include "combat/LevelFailTrigger.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "run/RunStage.h"

using namespace engine;

void chasePlayer::Start() {
    if (target)
        player = target;
    else if (RunStage* stage = RunStage::current.get())
        player = &stage->transform();
}

void chasePlayer::OnTriggerEnter(Collider& other) {
    GameObject* who = LevelFailTrigger::Entrant(other);
    if (!who->CompareTag("Truck") || !player) return;
    Transform& t = who->transform();
    const Vector3 to = player->position() - t.position();
    // A truck standing on the target has no direction to turn to, so it is left as it is.
    if (glm::length(to) < 1e-4f) return;
    t.LookAt(player->position());
    t.position(t.position() + t.forward() * (static_cast<float>(MoveSpeed) * Time::deltaTime()));
}
