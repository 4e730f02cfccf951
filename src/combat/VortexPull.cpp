#include "combat/VortexPull.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "run/RunHud.h"

using namespace engine;

void VortexPull::OnTriggerStay(Collider& other) {
    // The whirlpool turns once the run has started: nobody is dragged off the grid while the
    // objective is still being read.
    RunHud* hud = RunHud::current.get();
    if (!hud || !hud->isCloseObjective) return;
    RigidBody* body = other.attachedRigidbody();
    if (!body || body->isKinematic()) return;
    GameObject& truck = body->gameObject();
    if (!truck.CompareTag("Player") && !truck.CompareTag("Enemy")) return;
    Vector3 to = transform().position() - body->transform().position();
    to.y = 0.f;
    const float d = glm::length(to);
    if (d < 0.25f || radius <= 0.f) return;
    const Vector3 in = to / d;
    const Vector3 round(-in.z, 0.f, in.x);
    // Harder towards the eye, as in a real whirlpool: the rim's strength at the rim, four
    // times that within a quarter of the radius.
    const float pull = strength * radius / std::max(d, 0.25f * radius);
    body->AddForce((in + round * swirl) * pull);
}
