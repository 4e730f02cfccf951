#pragma once

#include <memory>
#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/core/MathTypes.h"

class dtCrowd;

namespace engine {

class NavAgent;
class NavMesh;

// Owns the level's navigation mesh and the Detour crowd its agents steer in. Every
// `stepsPerPlan` physics steps it moves each agent to where its object is now, then lets the
// crowd plan over the time gone by, so an agent's desired velocity starts from the truck
// that carries it; in between, agents keep their last wish. A newly placed agent plans at once.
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
    int meshVersion() const { return meshVersion_; }

    // Agents registered (enabled), and those of them currently placed on the mesh.
    int registeredCount() const { return static_cast<int>(agents_.size()); }
    int placedCount() const;

    // Upper bound of agents the crowd holds at once; takes effect with the next mesh.
    int maxAgents = 128;
    // An agent slides along the mesh after its object, up to this far per physics step since
    // it last did; one that cannot get there so (farther, or beyond a wall or a gap) is moved
    // there outright and plans anew.
    float warpDistance = 3.0f;
    // Physics steps per crowd update: trucks turn far slower than 50 Hz, and drivers re-aim at
    // the latest wish every step, so five plans a second steer them as well at a fraction of
    // the cost. 1 plans every step.
    int stepsPerPlan = 10;

private:
    friend class NavAgent;
    void Register(NavAgent& agent);
    void Unregister(NavAgent& agent);
    void PushParameters(NavAgent& agent);
    void RequestTarget(NavAgent& agent, bool force);
    void Place(NavAgent& agent);
    void Sync(NavAgent& agent, int steps);
    void RemoveFromCrowd(NavAgent& agent);
    void ResetCrowd();

    std::unique_ptr<NavMesh> mesh_;
    dtCrowd* crowd_ = nullptr;
    std::vector<NavAgent*> agents_;  // unregistered on disable, so never dangling
    int meshVersion_ = 0;            // counts meshes handed over, so agents know a sample is stale
    int stepsSincePlan_ = 0;
    float pendingTime_ = 0.f;  // simulated time since the last crowd update
};

}  // namespace engine
