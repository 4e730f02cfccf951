#include "combat/CarStunts.h"

#include <charconv>
#include <cstring>
#include <system_error>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/Collision.h"
#include "platform/services/PrefStore.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/VehicleController.h"
#include "progress/Constant.h"
#include "run/RunHud.h"

using namespace engine;

namespace {
// Sums of 0.02 s frames fall a hair short of whole seconds.
constexpr float kTimeSlack = 1e-4f;
}  // namespace

void CarStunts::OnEnable() {
    auto* vc = GetComponent<VehicleController>();
    if (!vc || subscribed_) return;
    stepSub_ = vc->onPhysicsStep.Subscribe([this](VehicleController& c) { GroundStep(c); });
    frameSub_ = vc->onFrameUpdate.Subscribe([this](VehicleController& c) {
        if (!Constant::isFreeStyleMode) return;
        // Free style lets the player land flips: no automatic righting.
        c.autoReset(false);
        CarJump(Time::deltaTime());
    });
    subscribed_ = true;
}

void CarStunts::OnDisable() {
    if (!subscribed_) return;
    if (auto* vc = GetComponent<VehicleController>()) {
        vc->onPhysicsStep.Unsubscribe(stepSub_);
        vc->onFrameUpdate.Unsubscribe(frameSub_);
    }
    subscribed_ = false;
}

void CarStunts::NoteTouch(const Collision& collision) {
    // Touching a flip element is the stunt itself, not a landing.
    if (!collision.CompareTag("Flip") && collision.contactCount() > 0) touching_ = true;
}
void CarStunts::OnCollisionEnter(const Collision& collision) { NoteTouch(collision); }
void CarStunts::OnCollisionStay(const Collision& collision) { NoteTouch(collision); }

void CarStunts::GroundStep(VehicleController& vc) {
    // Runs before the world steps: the wheels and contacts are those of the last step.
    const bool grounded = vc.groundedWheelCount() > 0 || touching_;
    touching_ = false;
    if (grounded)
        CarOnGround();
    else if (wasGrounded_)
        CarInAir();
    wasGrounded_ = grounded;
}

void CarStunts::CarOnGround() {
    onGround = true;
    InAir = false;
    delayInAirTime = kGrace;
}

void CarStunts::CarInAir() {
    onGround = false;
    InAir = true;
}

bool CarStunts::AirPanelShown() {
    RunHud* hud = RunHud::current.get();
    return hud && hud->FreeStyleStats.size() > 1 && hud->FreeStyleStats[1] && hud->FreeStyleStats[1]->activeSelf();
}

void CarStunts::CarJump(float dt) {
    if (!InAir) {
        DisableAirTime();
        return;
    }
    if (FlipProp) {
        StartRoutine(FlipAfter(1.f), "FlipTextActive");
        FlipProp = false;
        InAir = false;
        return;
    }
    if (delayInAirTime > 0.f) {
        delayInAirTime -= dt;
        return;
    }
    inAirTemp += dt;
    if (RunHud* hud = RunHud::current.get(); hud && hud->AirTimeText) {
        // Written every frame in the air; to_chars gives printf's "%.2f" at a fraction of its cost.
        char text[48];
        const auto [end, error] =
            std::to_chars(text, text + sizeof text - 3, static_cast<double>(inAirTemp), std::chars_format::fixed, 2);
        if (error == std::errc()) {
            std::memcpy(end, " s", 3);
            hud->AirTimeText->text(text);
        }
    }
    ShowAirTime();
}

void CarStunts::DisableAirTime() {
    // Once per airborne phase: the panel stays up for its own close animation.
    if (!airPhaseOpen_ || !AirPanelShown()) return;
    airPhaseOpen_ = false;
    if (RunHud* hud = RunHud::current.get()) hud->DisableAirTime();
    PrefStore& store = PrefStore::Instance();
    if (inAirTemp >= kLongJump - kTimeSlack) {
        store.SetInt(Constant::JumpCount, store.GetInt(Constant::JumpCount, 0) + 1);
        if (RunHud* hud = RunHud::current.get()) hud->showLongJumpStats();
    }
    store.SetFloat(Constant::TotalAirTime, store.GetFloat(Constant::TotalAirTime, 0.f) + inAirTemp);
    inAirTemp = 0.f;
}

void CarStunts::ShowAirTime() {
    airPhaseOpen_ = true;
    if (AirPanelShown()) return;
    if (RunHud* hud = RunHud::current.get()) hud->ShowAirTime();
}

void CarStunts::FlipTextActive() {
    if (RunHud* hud = RunHud::current.get()) hud->showflipStats();
}

Routine CarStunts::FlipAfter(float seconds) {
    co_await WaitSeconds(seconds);
    FlipTextActive();
}
