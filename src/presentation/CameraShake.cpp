/*
 * Places the camera at a random offset from the position stored in OnEnable, so offsets do not add
 * up from frame to frame.
 */
#include "presentation/CameraShake.h"

#include "platform/core/Random.h"

using namespace engine;

namespace {

Vector3 InsideUnitSphere() {
    // Points in the cube's corners are redrawn to keep the spread even; after 32 misses the zero
    // offset is used.
    for (int i = 0; i < 32; ++i) {
        const Vector3 v(Random::Range(-1.f, 1.f), Random::Range(-1.f, 1.f), Random::Range(-1.f, 1.f));
        if (glm::dot(v, v) <= 1.f) return v;
    }
    return Vector3(0.f);
}

}  // namespace

void CameraShake::Awake() {
    if (!camTransform) camTransform = &transform();
}

void CameraShake::OnEnable() {
    if (!camTransform) camTransform = &transform();
    originalPos = camTransform->localPosition();
}

void CameraShake::Update() {
    Transform* cam = camTransform.get();
    if (!cam) return;
    if (shakeDuration > 0.f) {
        cam->localPosition(originalPos + InsideUnitSphere() * shakeAmount);
    } else {
        shakeDuration = 0.f;
        cam->localPosition(originalPos);
    }
}
