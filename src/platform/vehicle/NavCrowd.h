#pragma once

#include <memory>
#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/core/MathTypes.h"

class dtCrowd;

namespace engine {

class NavAgent;
class NavMesh;

// Owns the level's navigation mesh and the Detour crowd its agents steer in. Every physics
// step it moves each agent to where its object is now, then lets the crowd plan, so an
// agent's desired velocity always starts from the truck that carries it.
class NavCrowd : public EngineSystem {
public:
    NavCrowd();
    ~NavCrowd() override;

    // After the physics world, so agents start from the bodies' new places.
    int order() const override { return 50; }
    void FixedStep(float dt) override;

    // Replaces the mesh (null clears it); agents are placed on the new one at the next step.
    void navMesh(std::unique_ptr<NavMesh> mesh);
    NavMesh* navMesh() const { return mesh_.get(); }

    // Agents registered (enabled), and those of them currently placed on the mesh.
    int registeredCount() const { return static_cast<int>(agents_.size()); }
    int placedCount() const;

    // Upper bound of agents the crowd holds at once; takes effect with the next mesh.
    int maxAgents = 128;
    // An agent found farther than this from its last place is moved there outright
    // instead of sliding along the mesh.
    float warpDistance = 3.0f;

private:
    friend class NavAgent;
    void Register(NavAgent& agent);
    void Unregister(NavAgent& agent);
    void PushParameters(NavAgent& agent);
    void RequestTarget(NavAgent& agent, bool force);
    void Place(NavAgent& agent);
    void Sync(NavAgent& agent);
    void RemoveFromCrowd(NavAgent& agent);
    void ResetCrowd();

    std::unique_ptr<NavMesh> mesh_;
    dtCrowd* crowd_ = nullptr;
    std::vector<NavAgent*> agents_;  // unregistered on disable, so never dangling
};

}  // namespace engine
