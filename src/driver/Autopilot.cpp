#include "driver/Autopilot.h"

#include <algorithm>
#include <cmath>

#include "combat/HealthScript.h"
#include "driver/FlatMath.h"
#include "levelplay/GamePlayHud.h"
#include "levelplay/LevelLoader.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/RigidBody.h"
#include "platform/vehicle/VehicleController.h"
#include "progress/Constant.h"
#include "progress/GameMode.h"

using namespace engine;
using namespace flat;

namespace {

constexpr float kStuckSpeed = 2.5f;  // km/h: pushing the gas and going nowhere
constexpr float kStuckSeconds = 1.2f;
constexpr float kReverseSeconds = 1.4f;
constexpr float kCircleDistance = 14.f;  // an aim this close and well off to the side ...
constexpr float kCircleSeconds = 1.5f;   // ... for this long is being circled
constexpr float kRaceTopSpeed = 120.f;   // km/h
constexpr float kFreeStyleTopSpeed = 110.f;

bool Active(const Handle<GameObject>& go) { return go && go->activeInHierarchy(); }

}  // namespace

std::uint8_t Autopilot::heldMask() const {
    std::uint8_t mask = 0;
    if (const DrivingControls* c = controls.get())
        for (int i = 0; i < DrivingControls::kButtonCount; ++i)
            if (c->IsPressed(static_cast<Button>(i))) mask = static_cast<std::uint8_t>(mask | (1u << i));
    return mask;
}

void Autopilot::Hold(Button button, bool down) {
    DrivingControls* c = controls.get();
    if (!c || c->IsPressed(button) == down) return;
    if (down)
        c->Press(button);
    else
        c->Release(button);
}

void Autopilot::ReleaseAll() {
    for (int i = 0; i < DrivingControls::kButtonCount; ++i) Hold(static_cast<Button>(i), false);
}

void Autopilot::OnDisable() { ReleaseAll(); }

Autopilot::~Autopilot() = default;

void Autopilot::LateUpdate() {
    // PLAY is pressed after the frame's updates, where a finger's tap on it lands too, so a
    // replay can press it at the same moment.
    GamePlayHud* hud = GamePlayHud::Current();
    if (hud && !hud->isCloseObjective && Active(hud->Objectivedialog)) hud->CloseObjectiveDialog();
}

void Autopilot::Update() {
    GamePlayHud* hud = GamePlayHud::Current();
    GameObject* car = LevelLoader::Player();
    VehicleController* vc = LevelLoader::PlayerController();
    const HealthScript* health = car ? car->GetComponent<HealthScript>() : nullptr;
    if (hud && hud->outcome() != GamePlayHud::Outcome::None) {
        ReleaseAll();
        afterRun.Step(*hud, "Autopilot");
        return;
    }
    if (idle || !hud || !hud->isCloseObjective || !car || !vc || (health && health->wrecked()) || !level) {
        ReleaseAll();
        return;
    }
    const float dt = Time::deltaTime();
    const Vector3 at = car->transform().position();
    const Vector3 forward = car->transform().forward();
    const int mode = LevelLoader::Current() ? LevelLoader::Current()->modeID : Constant::modeID;
    if (mode <= GameMode::Deadly)
        hunt_.Aim(*level, sense_, at, forward, health, aim_, aimSpeed_);
    else
        route_.Aim(level, sense_, at, forward, mode == GameMode::FreeStyle ? kFreeStyleTopSpeed : kRaceTopSpeed,
                   mode == GameMode::FreeStyle, aim_, aimSpeed_);

    // Backing up: pushing and not moving (a wall, a wreck, a block) for a moment.
    const bool frozen = vc->hasRigid() && vc->rigid().isKinematic();
    if (reversing_ > 0.f) {
        reversing_ -= dt;
        // Backing into something (a wall behind, a truck alongside) gets nowhere: drive out
        // forwards instead, straight on for a moment, and come round again from there.
        reverseBlocked_ = !frozen && std::abs(vc->forwardSpeed()) < kStuckSpeed ? reverseBlocked_ + dt : 0.f;
        if (reverseBlocked_ > kStuckSeconds) {
            reversing_ = 0.f;
            reverseBlocked_ = 0.f;
            escaping_ = kReverseSeconds;
        }
        Hold(Button::Gas, false);
        Hold(Button::Brake, reversing_ > 0.f);
        Steer(reverseSteer_);
        if (reversing_ <= 0.f) {
            Hold(Button::Brake, false);
            stuck_ = 0.f;
        }
        return;
    }
    if (escaping_ > 0.f) {
        escaping_ -= dt;
        Steer(0.f);
        Throttle(*vc, 30.f);
        return;
    }
    const float angle = AngleTo(forward, aim_ - at);
    if (!frozen && (controls && controls->IsPressed(Button::Gas)) && std::abs(vc->forwardSpeed()) < kStuckSpeed)
        stuck_ += dt;
    else
        stuck_ = 0.f;
    // A ram that ends in a shove does no more harm: back off and come again.
    const bool shoving = mode <= GameMode::Deadly && hunt_.target() &&
                         FlatDistance(at, hunt_.target()->transform().position()) < 6.5f && vc->forwardSpeed() < 6.f &&
                         !frozen;
    if (shoving)
        shove_ += dt;
    else
        shove_ = 0.f;
    if (shove_ > 0.3f) {
        reversing_ = 1.3f;
        reverseSteer_ = 0.f;
        shove_ = 0.f;
        return;
    }
    // An opponent inside the turning circle is circled for ever: back round to face it.
    const bool circling = mode <= GameMode::Deadly && hunt_.target() && FlatDistance(at, aim_) < kCircleDistance &&
                          std::abs(angle) > 70.f && !frozen;
    if (circling)
        circling_ += dt;
    else
        circling_ = 0.f;
    if (circling_ > kCircleSeconds) {
        reversing_ = kReverseSeconds;
        reverseSteer_ = angle > 0.f ? -kFullLockAngle : kFullLockAngle;
        circling_ = 0.f;
        return;
    }
    if (stuck_ > kStuckSeconds) {
        // Reversing turns the nose the other way: steer away from the aim to face it after.
        // Stuck again on the same spot in an arena (against a wall, on a wreck), the usual
        // way out does not work there: back out longer, the other way round each time.
        if (mode <= GameMode::Deadly && FlatDistance(at, stuckAt_) < 4.f)
            ++stuckAgain_;
        else
            stuckAgain_ = 0;
        stuckAt_ = at;
        reversing_ = kReverseSeconds * static_cast<float>(1 + std::min(stuckAgain_, 2));
        const float away = angle > 0.f ? -kFullLockAngle : kFullLockAngle;
        reverseSteer_ = stuckAgain_ % 2 ? -away : away;
        stuck_ = 0.f;
        return;
    }
    Steer(angle);
    // A sharp turn is taken slowly.
    const float turn = std::abs(angle);
    float wanted = aimSpeed_;
    if (turn > 70.f)
        wanted = std::min(wanted, 22.f);
    else if (turn > 35.f)
        wanted = std::min(wanted, 40.f);
    Throttle(*vc, wanted);
}

void Autopilot::Steer(float angle) {
    const float magnitude = std::abs(angle);
    // Small errors are pulsed, so the wheels only turn a little on average.
    const float duty = std::clamp((magnitude - kDeadband) / (kFullLockAngle - kDeadband), 0.f, 1.f);
    bool press = false;
    if (duty >= 1.f) {
        press = true;
        pulse_ = 0.f;
    } else if (duty > 0.f) {
        pulse_ += duty;
        if (pulse_ >= 1.f) {
            pulse_ -= 1.f;
            press = true;
        }
    }
    Hold(Button::Right, press && angle > 0.f);
    Hold(Button::Left, press && angle < 0.f);
}

void Autopilot::Throttle(const VehicleController& vc, float wanted) {
    const float speed = vc.forwardSpeed();
    bool gas = false, brake = false;
    if (speed < wanted - 2.f)
        gas = true;
    else if (speed > wanted + 6.f && speed > 5.f)
        brake = true;  // never at a standstill: held there, the brake becomes reverse
    Hold(Button::Gas, gas);
    Hold(Button::Brake, brake);
    Hold(Button::Handbrake, false);
}
