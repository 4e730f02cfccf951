#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "data/LevelData.h"
#include "driver/ArenaIntercept.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"
#include "platform/core/MathTypes.h"
#include "platform/vehicle/DrivingControls.h"
#include "platform/vehicle/NavMesh.h"

namespace engine {
class VehicleController;
}
class GamePlayHud;
class HealthScript;

// A built-in driver that plays the level the way a player would: it presses PLAY on the
// objective dialog and then only the driving buttons (gas, brake, left, right, handbrake)
// a finger or a key would press. In the arenas it hunts and rams the nearest opponent and
// keeps clear of the whirlpool; in the races it follows the level's route to the finish;
// in free style it drives the route over the ramps until the objectives are done.
// Must update before the driving controls so its presses count in the same frame.
class Autopilot : public engine::Component {
public:
    engine::Handle<engine::DrivingControls> controls;
    // The level being played: its route, finish, ramps, pit and whirlpool.
    std::shared_ptr<const LevelData> level;
    // Only PLAY on the objective dialog; nothing is driven.
    bool idle = false;
    // What follows the result: nothing (tests), leaving the program (headless), or the
    // next level or a restart (the window's demo), afterRunDelay real seconds later.
    enum class AfterRun { Stay, Quit, Continue };
    AfterRun afterRun = AfterRun::Stay;
    float afterRunDelay = 6.f;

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
    void AfterTheRun(GamePlayHud& hud);
    void ReleaseAll();

    void AimArena(const engine::Vector3& at, const engine::Vector3& forward, const HealthScript* own);
    void AimAlongPath(const engine::Vector3& at, const engine::Vector3& forward, float topSpeed, bool loop);
    void BuildPath(const engine::Vector3& at, const engine::Vector3& forward);
    // The whirlpool or the pit with a margin, whichever reaches further; none in a plain arena.
    std::optional<ArenaIntercept::Circle> DangerCircle() const;
    // Bends an aim that would cross the deadly circle round to the circle's rim.
    engine::Vector3 AroundDanger(const engine::Vector3& at, const engine::Vector3& target) const;
    // Steers past a ramp that lies across the way but is not approached along its rise.
    engine::Vector3 AroundRamps(const engine::Vector3& at, const engine::Vector3& target) const;
    bool InDanger(const engine::Vector3& p, float margin) const;
    // Speed cap for a ramp ahead (races take ramps steadily, free style flies).
    // Lined up with a ramp ahead and running up to it.
    bool OnRampRunUp(const engine::Vector3& at, const engine::Vector3& forward) const;
    float RampCap(const engine::Vector3& at, const engine::Vector3& forward, float cap) const;
    // What the ramp checks need of each ramp, worked out once per level instead of every frame.
    struct RampWay {
        engine::Vector3 rise{0.f};      // up the slope
        engine::Vector3 flatRise{0.f};  // the same on the ground
        bool offATable = false;         // the way down off a table top
        float hx = 0.f, hz = 0.f;       // half its width and length, with room to pass
        float reach = 0.f;              // a circle round it a little wider than its corners, with room
    };
    void EnsureRampWays();
    std::vector<RampWay> rampWays_;
    std::shared_ptr<const LevelData> rampWaysOf_;
    void Steer(float angle);
    void Throttle(const engine::VehicleController& vc, float wanted);
    // The opponent to go for, and where it is met (so it is not worked out twice a frame).
    engine::GameObject* PickOpponent(const engine::Vector3& at, const engine::Vector3& forward,
                                     ArenaIntercept::Meeting& meeting);
    // Where to meet an opponent (now at `p`) on its loop, round the deadly circle.
    ArenaIntercept::Meeting MeetOpponent(const engine::Vector3& at, const engine::Vector3& forward,
                                         const engine::GameObject& enemy, const engine::Vector3& p);
    std::optional<ArenaIntercept> intercept_;
    // The last meeting worked out, by its exact inputs: frames without a physics step move
    // nothing, so they ask the same again.
    struct MeetAsked {
        engine::Vector3 at, forward, p, velocity;
        ArenaIntercept::Meeting meeting;
    };
    std::optional<MeetAsked> lastMeet_;
    engine::GameObject* PickPickup(const engine::Vector3& at, float healthFraction);
    // The level's shields and health, told apart by name once instead of every frame.
    struct Pickup {
        engine::Handle<engine::GameObject> go;
        bool shield = false;
        bool health = false;
    };
    void EnsurePickups(const engine::Transform& props);
    std::vector<Pickup> pickups_;
    engine::Handle<engine::GameObject> pickupsOf_;
    // The level's "Props" holder, found by name once per level.
    const engine::Transform* PropsOf(engine::GameObject& root);
    engine::Handle<engine::GameObject> propsRoot_;
    engine::Handle<engine::GameObject> props_;
    int propsIndex_ = -1;

    // The way to a point round walls, blocks, the garage and the pit, on a navigation mesh
    // baked from the level's static colliders when the run starts; straight when there is none.
    engine::Vector3 WayTo(const engine::Vector3& at, const engine::Vector3& point);
    void EnsureNav();
    std::unique_ptr<engine::NavMesh> nav_;
    bool navBuilt_ = false;
    std::vector<engine::Vector3> way_;
    engine::Vector3 wayGoal_{0.f};
    std::optional<std::pair<engine::Vector3, engine::Vector3>> wayAsked_;  // the ends way_ was planned for
    float rewarded_ = 0.f;

    std::vector<engine::Handle<engine::GameObject>> givenUp_;
    std::vector<engine::Handle<engine::GameObject>> checked_;
    engine::Handle<engine::GameObject> chasing_;
    float closest_ = 0.f;
    float chaseTime_ = 0.f;

    engine::Vector3 aim_{0.f};
    float aimSpeed_ = 0.f;
    std::vector<engine::Vector3> path_;
    size_t next_ = 0;
    bool pathBuilt_ = false;
    engine::Handle<engine::GameObject> target_;
    float retarget_ = 0.f;
    float pulse_ = 0.f;
    float stuck_ = 0.f;
    float shove_ = 0.f;
    float circling_ = 0.f;
    engine::Vector3 stuckAt_{0.f};
    int stuckAgain_ = 0;
    float reversing_ = 0.f;
    float reverseSteer_ = 0.f;
    float sinceOutcome_ = 0.f;
    bool afterRunDone_ = false;
};
