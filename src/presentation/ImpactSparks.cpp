/*
 * Awake builds one particle system on a child object, and each crash the vehicle controller
 * reports moves that emitter to the contact point and emits a batch there. The crash subscription
 * lasts from enable to disable, with a flag that keeps it from being taken or dropped twice.
 */
#include "presentation/ImpactSparks.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/vehicle/VehicleController.h"

using namespace engine;

void ImpactSparks::Awake() {
    GameObject& go = gameObject().CreateChild("Sparks");
    auto& ps = go.AddComponent<ParticleSystem>();
    // Only bursts: nothing flows of itself.
    ps.emissionRate = 0.f;
    ps.playOnAwake = false;
    ps.loop = false;
    ps.startLifetime = 0.45f;
    ps.startSpeed = 7.f;
    ps.startSize = 0.12f;
    ps.endSizeFactor = 0.4f;
    ps.coneAngle = 70.f;
    ps.gravityModifier = 1.2f;
    ps.startColor = {1.f, 0.95f, 0.6f, 1.f};
    ps.endColor = {1.f, 0.4f, 0.05f, 0.f};
    ps.maxParticles = 120;
    sparks_ = Handle<ParticleSystem>(&ps);
}

void ImpactSparks::OnEnable() {
    auto* vc = GetComponent<VehicleController>();
    if (!vc || subscribed_) return;
    subscription_ =
        vc->onCrash.Subscribe([this](VehicleController&, float impulse, const Vector3& at) { Burst(impulse, at); });
    subscribed_ = true;
}

void ImpactSparks::OnDisable() {
    if (!subscribed_) return;
    if (auto* vc = GetComponent<VehicleController>()) vc->onCrash.Unsubscribe(subscription_);
    subscribed_ = false;
}

void ImpactSparks::Burst(float impulse, const Vector3& point) {
    ParticleSystem* ps = sparks_.get();
    if (!ps) return;
    // At the default rate 5000 N·s gives 20 specks; anything under 1500 still gives 6. mostSparks
    // must stay at 6 or more, since std::clamp needs its bounds in order.
    const int count = std::clamp(static_cast<int>(impulse * sparksPerImpulse), 6, mostSparks);
    ps->transform().position(point);
    ps->Emit(count);
}
