#pragma once

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Routine.h"

namespace engine {
class Collision;
class VehicleController;
}  // namespace engine

// The player's truck in the air: airborne from its raycast wheels (and its body touching
// something other than a flip element), and in free style the per-frame stunt step that
// opens the air-time panel, counts long jumps and air time and schedules flips.
class CarStunts : public engine::Component {
public:
    bool onGround = true;
    bool InAir = false;
    bool FlipProp = false;
    float inAirTemp = 0.f;
    // Starts as a grace too: the wheels settling at spawn are no flight.
    float delayInAirTime = 0.5f;

    static constexpr float kGrace = 0.56f;
    static constexpr float kLongJump = 1.f;

    void OnEnable() override;
    void OnDisable() override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnCollisionStay(const engine::Collision& collision) override;

    void CarOnGround();
    void CarInAir();
    void CarJump(float dt);
    void DisableAirTime();
    void ShowAirTime();
    void FlipTextActive();

private:
    void GroundStep(engine::VehicleController& vc);
    void NoteTouch(const engine::Collision& collision);
    engine::Routine FlipAfter(float seconds);
    static bool AirPanelShown();

    bool touching_ = false;
    bool wasGrounded_ = true;
    bool airPhaseOpen_ = false;
    engine::Event<engine::VehicleController&>::Id stepSub_ = 0, frameSub_ = 0;
    bool subscribed_ = false;
};
