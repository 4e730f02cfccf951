#pragma once

#include <vector>

#include "combat/TruckDents.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Handle.h"

namespace engine {
class Collision;
class MeshFilter;
class Transform;
class VehicleController;
}  // namespace engine

// The player's truck's dents: the same rule as the opponents', run from the truck's contact
// step, and the repair the controller asks for (its repairNow, set by the repair button).
class PlayerDents : public engine::Component {
public:
    bool useDamage = true;
    std::vector<engine::Handle<engine::MeshFilter>> deformableMeshFilters;
    std::vector<engine::Handle<engine::Transform>> wheels;
    float damageMultiplier = 1.f;
    float damageRadius = 0.5f;
    float randomizeVertices = 1.f;
    float maximumDamage = 0.5f;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    void Dent(const engine::Collision& collision, float minimumCollisionForce);
    // One repair step; clears the controller's request once every dent is out.
    void RepairStep(engine::VehicleController& vc, float dt);

    const TruckDents& dents() const { return dents_; }

private:
    void Prepare();

    TruckDents dents_;
    engine::Event<engine::VehicleController&>::Id subscription_ = 0;
    bool subscribed_ = false;
};
