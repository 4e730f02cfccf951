#pragma once

#include <optional>
#include <vector>

#include "data/LevelData.h"
#include "driver/ArenaIntercept.h"
#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"
#include "platform/core/MathTypes.h"

class HealthScript;
class LevelSense;

// The built-in driver in the arenas: it fetches a shield or health when it wants one, and
// otherwise hunts the opponent it can meet soonest and rams it as hard as it needs, always
// clear of the whirlpool or the pit.
class ArenaHunt {
public:
    // Where to drive and how fast (km/h) this frame.
    void Aim(const LevelData& level, LevelSense& sense, const engine::Vector3& at, const engine::Vector3& forward,
             const HealthScript* own, engine::Vector3& aim, float& aimSpeed);
    // The opponent being hunted, if any.
    const engine::Handle<engine::GameObject>& target() const { return target_; }

private:
    // The whirlpool or the pit with a margin, whichever reaches further; none in a plain arena.
    static std::optional<ArenaIntercept::Circle> DangerCircle(const LevelData& level);
    // Bends an aim that would cross the deadly circle round to the circle's rim.
    static engine::Vector3 AroundDanger(const LevelData& level, const engine::Vector3& at,
                                        const engine::Vector3& target);
    static bool InDanger(const LevelData& level, const engine::Vector3& p, float margin);
    // The opponent to go for, and where it is met (so it is not worked out twice a frame).
    engine::GameObject* PickOpponent(const LevelData& level, const engine::Vector3& at, const engine::Vector3& forward,
                                     ArenaIntercept::Meeting& meeting);
    // Where to meet an opponent (now at `p`) on its loop, round the deadly circle.
    ArenaIntercept::Meeting MeetOpponent(const LevelData& level, const engine::Vector3& at,
                                         const engine::Vector3& forward, const engine::GameObject& enemy,
                                         const engine::Vector3& p);
    engine::GameObject* PickPickup(const LevelData& level, LevelSense& sense, const engine::Vector3& at,
                                   float healthFraction);

    std::optional<ArenaIntercept> intercept_;
    // The last meeting worked out, by its exact inputs: frames without a physics step move
    // nothing, so they ask the same again.
    struct MeetAsked {
        engine::Vector3 at, forward, p, velocity;
        ArenaIntercept::Meeting meeting;
    };
    std::optional<MeetAsked> lastMeet_;

    std::vector<engine::Handle<engine::GameObject>> givenUp_;
    std::vector<engine::Handle<engine::GameObject>> checked_;
    engine::Handle<engine::GameObject> chasing_;
    float closest_ = 0.f;
    float chaseTime_ = 0.f;
    engine::Handle<engine::GameObject> target_;
    float retarget_ = 0.f;
};
