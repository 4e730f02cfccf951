/*
 * Gives each wheel its own particle emitter and steers it by how fast the truck goes and what that
 * wheel stands on. Start builds the emitters once, silent, and LateUpdate then sets their rate,
 * look, place and direction on each drawn frame. The two meet in `emitters_`, where an emitter's
 * position in the list is its wheel's index.
 */
#include "presentation/WheelSpray.h"

#include <algorithm>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/vehicle/VehicleController.h"

using namespace engine;

namespace {
const Vector4 kDust{0.78f, 0.72f, 0.62f, 0.3f}, kDustEnd{0.8f, 0.76f, 0.7f, 0.f};
const Vector4 kMud{0.2f, 0.13f, 0.07f, 1.f}, kMudEnd{0.16f, 0.1f, 0.05f, 0.f};
}  // namespace

void WheelSpray::Start() {
    auto* vc = GetComponent<VehicleController>();
    if (!vc) return;
    // Appended in wheel order, and LateUpdate and emitter() rely on that: entry i belongs to wheel
    // i.
    for (int i = 0; i < vc->wheelCount(); ++i) {
        GameObject& go = gameObject().CreateChild("WheelSpray_" + std::to_string(i));
        auto& ps = go.AddComponent<ParticleSystem>();
        ps.emissionRate = 0.f;
        ps.playOnAwake = false;
        ps.loop = true;
        ps.maxParticles = 80;
        ps.coneAngle = 35.f;
        emitters_.emplace_back(&ps);
    }
}

const ParticleSystem* WheelSpray::emitter(int index) const {
    return index >= 0 && index < static_cast<int>(emitters_.size()) ? emitters_[static_cast<std::size_t>(index)].get()
                                                                    : nullptr;
}

void WheelSpray::LateUpdate() {
    // Headless runs draw nothing: no spray to place.
    if (!Engine::FramesDrawn()) return;
    auto* vc = GetComponent<VehicleController>();
    if (!vc) return;
    // Runs from 0 at `quietSpeed` to 1 at `fullSpeed`: with the defaults, 36 km/h gives (36 - 12)
    // / (60 - 12) = 0.5, so 7 dust or 20 mud particles a second. The floor of 1 keeps the divisor
    // positive when the two speeds are set equal or the wrong way round.
    const float pace = std::clamp((vc->speed() - quietSpeed) / std::max(fullSpeed - quietSpeed, 1.f), 0.f, 1.f);
    // Thrown back and up from under the truck, whichever way it goes.
    const Vector3 back = -transform().forward() * (vc->forwardSpeed() >= 0.f ? 1.f : -1.f);
    for (int i = 0; i < vc->wheelCount() && i < static_cast<int>(emitters_.size()); ++i) {
        ParticleSystem* ps = emitters_[static_cast<std::size_t>(i)].get();
        if (!ps) continue;
        const Collider* ground = vc->WheelGroundCollider(i);
        if (!ground || pace <= 0.f) {
            ps->emissionRate = 0.f;
            continue;
        }
        const bool mud = ground->material().extraDrag > 0.f;
        ps->emissionRate = pace * (mud ? mudPerSecond : dustPerSecond);
        ps->startColor = mud ? kMud : kDust;
        ps->endColor = mud ? kMudEnd : kDustEnd;
        ps->startSize = mud ? 0.25f : 0.7f;
        ps->endSizeFactor = mud ? 0.8f : 2.2f;
        ps->startLifetime = mud ? 0.7f : 1.2f;
        ps->startSpeed = mud ? 3.f + 5.f * pace : 1.5f + 2.f * pace;
        ps->gravityModifier = mud ? 1.f : -0.05f;
        ps->transform().position(vc->WheelContactPoint(i) + Vector3(0.f, 0.15f, 0.f));
        // The emitter throws along its up axis: turn that up to `throwDir`.
        const Vector3 throwDir = glm::normalize(back * 0.8f + Vector3(0.f, 0.6f, 0.f));
        // Taking from world up its share along `throwDir` leaves a forward at right angles to it.
        // On a level truck `throwDir` is 0.8 back and 0.6 up, so the forward comes out as 0.6
        // ahead and 0.8 up.
        ps->transform().rotation(math::LookRotation(glm::normalize(math::Up() - throwDir * throwDir.y), throwDir));
        if (!ps->isPlaying()) ps->Play();
    }
}
