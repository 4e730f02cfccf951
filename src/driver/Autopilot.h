#pragma once

#include <cstdint>
#include <memory>

#include "data/LevelData.h"
#include "driver/AfterTheRun.h"
#include "driver/ArenaHunt.h"
#include "driver/LevelSense.h"
#include "driver/RouteFollow.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"
#include "platform/core/MathTypes.h"
#include "platform/vehicle/DrivingControls.h"

namespace engine {
class VehicleController;
}
class GamePlayHud;

// A built-in driver that plays the level the way a player would: it presses PLAY on the
// objective dialog and then only the driving buttons (gas, brake, left, right, handbrake)
// a finger or a key would press. In the arenas it hunts and rams the nearest opponent and
// keeps clear of the whirlpool; in the races it follows the level's route to the finish;
// in free style it drives the route over the ramps until the objectives are done. The
// hunting (`ArenaHunt`), the route (`RouteFollow`) and what it learns of the level once
// (`LevelSense`) are parts of their own; this class presses the buttons.
// Must update before the driving controls so its presses count in the same frame.
class Autopilot : public engine::Component {
public:
    engine::Handle<engine::DrivingControls> controls;
    // The level being played: its route, finish, ramps, pit and whirlpool.
    std::shared_ptr<const LevelData> level;
    // Only PLAY on the objective dialog; nothing is driven.
    bool idle = false;
    // What follows the result.
    AfterTheRun afterRun;

    // Steering: no press inside the deadband, pulses up to fullLockAngle, held beyond.
    static constexpr float kDeadband = 3.f;
    static constexpr float kFullLockAngle = 22.f;

    void Update() override;
    void LateUpdate() override;
    void OnDisable() override;
    ~Autopilot() override;

    // What it is driving at (for tests and the log): the point and the speed in km/h.
    engine::Vector3 aimPoint() const { return aim_; }
    float aimSpeed() const { return aimSpeed_; }
    // Buttons held now, bit i = button i.
    std::uint8_t heldMask() const;

private:
    using Button = engine::DrivingControls::Button;
    void Hold(Button button, bool down);
    void ReleaseAll();
    void Steer(float angle);
    void Throttle(const engine::VehicleController& vc, float wanted);

    LevelSense sense_;
    ArenaHunt hunt_;
    RouteFollow route_;

    engine::Vector3 aim_{0.f};
    float aimSpeed_ = 0.f;
    float pulse_ = 0.f;
    float stuck_ = 0.f;
    float shove_ = 0.f;
    float circling_ = 0.f;
    engine::Vector3 stuckAt_{0.f};
    int stuckAgain_ = 0;
    float reversing_ = 0.f;
    float reverseBlocked_ = 0.f;  // backing up without moving, seconds
    float escaping_ = 0.f;        // driving out forwards instead, seconds left
    float reverseSteer_ = 0.f;
};
