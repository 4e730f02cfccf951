#pragma once

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Routine.h"

namespace engine {
class Collision;
class VehicleController;
}  // namespace engine

// The game's contact step of a truck, run in place of the controller's own: one contact
// a second at most, sparks, the crash sound, and for the player's truck the damage rule
// against opponents, the flip contact and the dents.
class TruckContactStep : public engine::Component {
public:
    bool isCollisionEnter = false;

    void OnEnable() override;
    void OnDisable() override;

    void HandleContact(engine::VehicleController& vc, const engine::Collision& collision);
    engine::Routine ResetCollision();

    static constexpr float kSlowKmh = 5.f;

private:
    void DamageRule(const engine::Collision& collision);

    engine::Event<engine::VehicleController&, const engine::Collision&>::Id subscription_ = 0;
    bool subscribed_ = false;
};
