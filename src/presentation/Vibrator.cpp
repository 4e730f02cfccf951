/*
 * Runs two animations while enabled: an endless scale pulse, and a wiggle whose start callback
 * calls Wiggle again to queue the next. Disabling kills the node's tweens, the queued wiggle
 * included, which ends the chain.
 */
#include "presentation/Vibrator.h"

#include "platform/core/Handle.h"
#include "platform/core/Transform.h"
#include "platform/tween/Tween.h"

using namespace engine;

namespace {
constexpr float kWiggleAngle = 15.f;
constexpr float kWiggleTime = 0.075f;
constexpr float kWiggleEvery = 1.5f;
}  // namespace

void Vibrator::OnEnable() {
    // Begins at -15 degrees so the yoyo swings evenly through upright to +15.
    transform().localRotation(math::Euler(0.f, 0.f, -kWiggleAngle));
    Wiggle(0.f);
    Tween::Scale(transform(), targetScale, 1.f).SetLoops(-1, LoopType::Yoyo);
}

void Vibrator::OnDisable() { Tween::KillTweensOf(transform()); }

void Vibrator::Wiggle(float delay) {
    Handle<Vibrator> self(this);
    // With 10 loops of 0.075 s a wiggle lasts 0.75 s, so it is over before the next begins, 1.5 s
    // after its own start.
    Tween::LocalRotate(transform(), {0.f, 0.f, kWiggleAngle}, kWiggleTime)
        .SetLoops(numberOfLoops, LoopType::Yoyo)
        .SetDelay(delay)
        .SetLink(*this)
        .OnStart([self] {
            if (self && self->isActiveAndEnabled()) self->Wiggle(kWiggleEvery);
        });
}
