#pragma once

#include <functional>

#include "platform/core/Handle.h"
#include "platform/core/Routine.h"
#include "platform/vehicle/CarAI.h"

namespace engine {
class GameObject;
class Collision;
class VehicleController;
}  // namespace engine

// An opponent truck's driver. It follows the level's waypoint loop like any AI truck, and
// fights: in the death race it rams the player once within 15 units, in the other modes it
// holds its course when that close, and after every contact with a truck it backs off,
// charging again 1.5 s after the trucks part. Stuck with the gas on (against a wall), it
// backs off the same way.
class OpponentDriver : public engine::CarAI {
public:
    // Where the player's truck is found, every step; unset, the object tagged "Player" when
    // the driver starts. The gameplay screens point it at the level set-up's current truck.
    static inline std::function<engine::GameObject*()> playerCarSource;

    void Start() override;
    void FixedUpdate() override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnCollisionExit(const engine::Collision& collision) override;

    // The ramming step: steer and throttle at the player's truck.
    void HitPlayerCar();
    // Waits 1.5 s of game time, then drives forward again.
    engine::Routine WaitToHit();

    engine::GameObject* player() const;

private:
    static bool IsTruck(const engine::Collision& collision);
    // Two seconds with the gas on and no headway: reverse for a while, then on again.
    void BackOffWhenStuck(engine::VehicleController& controller);

    engine::Handle<engine::GameObject> Player;
    float drivenGas_ = 0.f;  // the gas of the last step outside a gear change
    float stuckSeconds_ = 0.f;
};
