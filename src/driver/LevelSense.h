#pragma once

#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "data/LevelData.h"
#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"
#include "platform/core/MathTypes.h"
#include "platform/vehicle/NavMesh.h"

namespace engine {
class Transform;
}

// What the built-in driver works out about a level once instead of every frame: the
// navigation mesh and the way along it, what each ramp needs of the checks, and the level's
// pickups told apart by name.
class LevelSense {
public:
    // Bakes the navigation mesh from the level's static colliders, once per run.
    void EnsureNav();
    // The navigation mesh, or null when the level has none.
    const engine::NavMesh* nav() const { return nav_.get(); }
    // The way to a point round walls, blocks, the garage and the pit, as its first corner not
    // yet reached; straight when there is no navigation mesh.
    engine::Vector3 WayTo(const engine::Vector3& at, const engine::Vector3& point);

    // What the ramp checks need of each ramp.
    struct RampWay {
        engine::Vector3 rise{0.f};      // up the slope
        engine::Vector3 flatRise{0.f};  // the same on the ground
        bool offATable = false;         // the way down off a table top
        float hx = 0.f, hz = 0.f;       // half its width and length, with room to pass
        float reach = 0.f;              // a circle round it a little wider than its corners, with room
    };
    // The ramp ways of `level`, in the order of its ramps.
    const std::vector<RampWay>& RampWays(const std::shared_ptr<const LevelData>& level);

    // The level's shields and health.
    struct Pickup {
        engine::Handle<engine::GameObject> go;
        bool shield = false;
        bool health = false;
    };
    // The pickups under the level's props holder.
    const std::vector<Pickup>& Pickups(const engine::Transform& props);
    // The level's "Props" holder, found by name once per level.
    const engine::Transform* PropsOf(engine::GameObject& root);

private:
    std::unique_ptr<engine::NavMesh> nav_;
    bool navBuilt_ = false;
    std::vector<engine::Vector3> way_;
    engine::Vector3 wayGoal_{0.f};
    std::optional<std::pair<engine::Vector3, engine::Vector3>> wayAsked_;  // the ends way_ was planned for
    float replan_ = 0.f;

    std::vector<RampWay> rampWays_;
    std::shared_ptr<const LevelData> rampWaysOf_;

    std::vector<Pickup> pickups_;
    engine::Handle<engine::GameObject> pickupsOf_;
    engine::Handle<engine::GameObject> propsRoot_;
    engine::Handle<engine::GameObject> props_;
    int propsIndex_ = -1;
};
