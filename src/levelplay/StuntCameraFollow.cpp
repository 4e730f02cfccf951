#include "levelplay/StuntCameraFollow.h"

#include <cmath>

#include "levelplay/LevelLoader.h"
#include "platform/core/Engine.h"
#include "platform/core/Transform.h"

using namespace engine;

void StuntCameraFollow::OnEnable() { Place(); }

// Only the picture reads where it stands.
void StuntCameraFollow::LateUpdate() {
    if (Engine::FramesDrawn()) Place();
}

void StuntCameraFollow::Place() {
    GameObject* car = LevelLoader::Player();
    if (!car) return;
    const Vector3 at = car->transform().position();
    // Heading only: a truck upside down in a flip must not turn the camera over with it.
    Vector3 forward = car->transform().forward();
    forward.y = 0.f;
    if (glm::length(forward) < 1e-3f) forward = math::Forward();
    forward = glm::normalize(forward);
    const Vector3 right(forward.z, 0.f, -forward.x);
    transform().position(at + right * offset.x + Vector3(0.f, offset.y, 0.f) + forward * offset.z);
    transform().LookAt(at + Vector3(0.f, 1.f, 0.f));
}
