/*
 * Counts time in Update to step through the targets, and places the camera in LateUpdate from the
 * one currently chosen. Heading and height ease towards the target's, while the horizontal
 * distance behind it is fixed.
 */
#include "garage/SmoothFollowMainMenu.h"

#include <algorithm>

#include "platform/core/MathTypes.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

using namespace engine;

void SmoothFollowMainMenu::Update() {
    if (target.empty()) return;
    switchTime += Time::deltaTime();
    if (switchTime >= targetSwitchTime) {
        switchTime = 0.f;
        targetIndex = (targetIndex + 1) % static_cast<int>(target.size());
    }
}

void SmoothFollowMainMenu::LateUpdate() {
    if (target.empty()) return;
    targetIndex = std::clamp(targetIndex, 0, static_cast<int>(target.size()) - 1);
    Transform* t = target[static_cast<std::size_t>(targetIndex)].get();
    if (!t) return;
    const float dt = Time::deltaTime();
    Transform& self = transform();
    const float current = self.eulerAngles().y;
    const float wanted = t->eulerAngles().y;
    // DeltaAngle gives the short way round, so 350 to 10 degrees turns by +20, not -340. Capping
    // the share at 1 keeps a long frame from overshooting.
    const float heading = current + math::DeltaAngle(current, wanted) * std::min(1.f, rotationDamping * dt);
    const float wantedHeight = t->position().y + height;
    const float eased = math::Lerp(self.position().y, wantedHeight, std::min(1.f, heightDamping * dt));
    Vector3 place = t->position() - math::Euler(0.f, heading, 0.f) * math::Forward() * distance;
    place.y = eased;
    self.position(place);
    self.LookAt(t->position());
}

// Replaces the first slot only: the index and any further targets stay, so with several the camera
// may be elsewhere at that moment.
void SmoothFollowMainMenu::switchTarget() {
    if (target.empty())
        target.push_back(extraTarget);
    else
        target[0] = extraTarget;
}
