#include "platform/vehicle/NavCrowd.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/vehicle/NavAgent.h"
#include "platform/vehicle/NavMesh.h"

namespace engine {

namespace {
constexpr float kMaxAgentRadius = 3.0f;
// How far (m, across) the mesh may leave an agent from its object before it is looked up anew.
constexpr float kOnMeshSlack = 0.05f;

dtCrowdAgentParams MakeParams(const NavAgent& agent) {
    dtCrowdAgentParams p{};
    p.radius = agent.radius();
    p.height = agent.height();
    p.maxAcceleration = agent.acceleration();
    p.maxSpeed = agent.speed();
    p.collisionQueryRange = std::max(agent.radius() * 12.f, 1.f);
    p.pathOptimizationRange = std::max(agent.radius() * 30.f, 5.f);
    // Detour's avoidance is symmetric; the less important an agent, the harder it is
    // pushed aside by its neighbours.
    p.separationWeight = 0.5f + 2.5f * static_cast<float>(agent.avoidancePriority()) / 99.f;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                    DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
    p.obstacleAvoidanceType = 0;
    p.queryFilterType = 0;
    p.userData = nullptr;
    return p;
}
}  // namespace

NavCrowd::NavCrowd() = default;

NavCrowd::~NavCrowd() {
    for (NavAgent* a : agents_) {
        a->crowd_ = nullptr;
        a->index_ = -1;
    }
    dtFreeCrowd(crowd_);
}

void NavCrowd::navMesh(std::unique_ptr<NavMesh> mesh) {
    for (NavAgent* a : agents_) a->index_ = -1;
    dtFreeCrowd(crowd_);
    crowd_ = nullptr;
    mesh_ = std::move(mesh);
    ++meshVersion_;
    ResetCrowd();
}

void NavCrowd::ResetCrowd() {
    if (!mesh_) return;
    crowd_ = dtAllocCrowd();
    if (!crowd_ || !crowd_->init(std::max(maxAgents, 1), kMaxAgentRadius, &mesh_->detourMesh())) {
        Log::Error("NavCrowd: could not initialise the crowd; agents stay off the mesh");
        dtFreeCrowd(crowd_);
        crowd_ = nullptr;
        return;
    }
    // Drivers take an agent's wish as a heading: a coarser search for a velocity clear of the
    // neighbours (33 candidates instead of 75) steers them round each other as well.
    dtObstacleAvoidanceParams avoidance = *crowd_->getObstacleAvoidanceParams(0);
    avoidance.adaptiveDivs = 5;
    avoidance.adaptiveRings = 2;
    avoidance.adaptiveDepth = 3;
    crowd_->setObstacleAvoidanceParams(0, &avoidance);
}

int NavCrowd::placedCount() const {
    return static_cast<int>(std::count_if(agents_.begin(), agents_.end(), [](NavAgent* a) { return a->index_ >= 0; }));
}

void NavCrowd::Register(NavAgent& agent) {
    if (std::find(agents_.begin(), agents_.end(), &agent) == agents_.end()) agents_.push_back(&agent);
    agent.crowd_ = this;
    agent.sampledMesh_ = -1;
    agent.offMeshOf_ = -1;
}

void NavCrowd::Unregister(NavAgent& agent) {
    RemoveFromCrowd(agent);
    std::erase(agents_, &agent);
    agent.crowd_ = nullptr;
}

void NavCrowd::RemoveFromCrowd(NavAgent& agent) {
    if (agent.index_ >= 0 && crowd_) crowd_->removeAgent(agent.index_);
    agent.index_ = -1;
    agent.targetSent_ = false;
    agent.desiredVelocity_ = Vector3(0.f);
}

void NavCrowd::PushParameters(NavAgent& agent) {
    if (agent.index_ < 0 || !crowd_) return;
    const dtCrowdAgentParams p = MakeParams(agent);
    crowd_->updateAgentParameters(agent.index_, &p);
}

void NavCrowd::RequestTarget(NavAgent& agent, bool force) {
    if (agent.index_ < 0 || !crowd_ || !mesh_) return;
    if (!agent.hasDestination_) {
        crowd_->resetMoveTarget(agent.index_);
        agent.targetSent_ = false;
        return;
    }
    const dtCrowdAgent* ag = crowd_->getAgent(agent.index_);
    const bool failed = ag && ag->targetState == DT_CROWDAGENT_TARGET_FAILED;
    // The same destination as at the last look gives the same point on the mesh: nothing to do.
    if (!force && !failed && agent.targetSent_ && agent.destination_ == agent.lookedAt_) return;
    std::uint64_t ref = 0;
    Vector3 onMesh(0.f);
    if (!mesh_->Nearest(agent.destination_, mesh_->searchExtents, ref, onMesh)) {
        Log::Warning("NavAgent on '" + agent.name() + "': destination is off the navigation mesh");
        crowd_->resetMoveTarget(agent.index_);
        agent.targetSent_ = false;
        return;
    }
    // A target that barely moved keeps the path already planned; replanning every step for a
    // moving target would throw away the crowd's work.
    if (!force && !failed && agent.targetSent_ && glm::distance(onMesh, agent.requested_) < 0.25f) {
        agent.lookedAt_ = agent.destination_;
        return;
    }
    if (crowd_->requestMoveTarget(agent.index_, static_cast<dtPolyRef>(ref), &onMesh.x)) {
        agent.requested_ = onMesh;
        agent.lookedAt_ = agent.destination_;
        agent.targetSent_ = true;
    }
}

void NavCrowd::Place(NavAgent& agent) {
    const Vector3 pos = agent.transform().position();
    // Not found on this mesh from here before: only a move can change that.
    if (agent.offMeshAt_ == pos && agent.offMeshOf_ == meshVersion_) return;
    Vector3 onMesh;
    if (!mesh_->SamplePosition(pos, mesh_->searchExtents, onMesh)) {
        agent.offMeshAt_ = pos;
        agent.offMeshOf_ = meshVersion_;
        if (!agent.warnedOffMesh_)
            Log::Warning("NavAgent on '" + agent.name() + "': not on the navigation mesh; waiting until it is");
        agent.warnedOffMesh_ = true;
        return;
    }
    const dtCrowdAgentParams p = MakeParams(agent);
    const int index = crowd_->addAgent(&onMesh.x, &p);
    if (index < 0) {
        if (!agent.warnedOffMesh_) Log::Warning("NavCrowd: the crowd is full; '" + agent.name() + "' is not placed");
        agent.warnedOffMesh_ = true;
        return;
    }
    agent.index_ = index;
    agent.synced_ = false;
    agent.warnedOffMesh_ = false;
    agent.targetSent_ = false;
    RequestTarget(agent, true);
}

void NavCrowd::Sync(NavAgent& agent, int steps) {
    dtCrowdAgent* ag = crowd_->getEditableAgent(agent.index_);
    if (!ag || !ag->active) {
        agent.index_ = -1;
        return;
    }
    const Transform& t = agent.transform();
    const Vector3 at(ag->npos[0], ag->npos[1], ag->npos[2]);
    if (agent.synced_ && ag->state == DT_CROWDAGENT_STATE_WALKING && t.version() == agent.syncedVersion_ &&
        at == agent.syncedAt_)
        return;
    const float reach = warpDistance * static_cast<float>(std::max(steps, 1));
    // Slides the agent along the mesh to `to`; false when it does not get there.
    auto slideTo = [&](const float* to) {
        if (ag->state != DT_CROWDAGENT_STATE_WALKING || dtVdist2DSqr(ag->npos, to) > reach * reach ||
            !ag->corridor.movePosition(to, &mesh_->query(), &mesh_->filter()))
            return false;
        const float* slid = ag->corridor.getPos();
        if (dtVdist2DSqr(slid, to) >= kOnMeshSlack * kOnMeshSlack || std::abs(slid[1] - to[1]) > mesh_->searchExtents.y)
            return false;
        dtVcopy(ag->npos, slid);
        return true;
    };
    auto synced = [&] {
        agent.synced_ = true;
        agent.syncedVersion_ = t.version();
        agent.syncedAt_ = Vector3(ag->npos[0], ag->npos[1], ag->npos[2]);
    };
    // Most of the time the truck has only driven on from where the agent stood: no need to
    // search the mesh for it.
    const Vector3 pos = t.position();
    if (slideTo(&pos.x)) {
        synced();
        return;
    }
    std::uint64_t ref = 0;
    Vector3 onMesh(0.f);
    if (!mesh_->Nearest(pos, mesh_->searchExtents, ref, onMesh)) {
        // Driven off the mesh (airborne, or over an edge): wait until it comes back.
        RemoveFromCrowd(agent);
        return;
    }
    // Just over an edge: as near as the mesh gets.
    if (slideTo(&onMesh.x)) {
        synced();
        return;
    }
    // Somewhere the agent cannot slide to (righted, placed anew, beyond a wall): move it
    // there outright and plan from there.
    ag->corridor.reset(static_cast<dtPolyRef>(ref), &onMesh.x);
    ag->boundary.reset();
    ag->state = DT_CROWDAGENT_STATE_WALKING;
    dtVcopy(ag->npos, &onMesh.x);
    dtVset(ag->vel, 0.f, 0.f, 0.f);
    synced();
    RequestTarget(agent, true);
}

void NavCrowd::FixedStep(float dt) {
    if (!mesh_ || !crowd_ || agents_.empty()) {
        stepsSincePlan_ = 0;
        pendingTime_ = 0.f;
        return;
    }
    pendingTime_ += dt;
    ++stepsSincePlan_;
    const bool planNow = stepsSincePlan_ >= std::max(stepsPerPlan, 1);
    // By index, without a per-step copy: nothing here runs game code, and a list that
    // changed anyway is never read out of bounds. Between plans only agents still waiting
    // for a place are looked at; one placed now plans at once.
    bool placed = false;
    for (std::size_t i = 0; i < agents_.size(); ++i) {
        NavAgent& a = *agents_[i];
        if (a.index_ < 0) {
            Place(a);
            placed = placed || a.index_ >= 0;
        } else if (planNow) {
            Sync(a, stepsSincePlan_);
        }
    }
    if (!planNow && !placed) return;
    if (!planNow)
        for (NavAgent* a : agents_)
            if (a->index_ >= 0) Sync(*a, stepsSincePlan_);
    crowd_->update(pendingTime_, nullptr);
    stepsSincePlan_ = 0;
    pendingTime_ = 0.f;
    for (NavAgent* a : agents_) {
        if (a->index_ < 0) continue;
        const dtCrowdAgent* ag = crowd_->getAgent(a->index_);
        if (!ag) continue;
        a->nextPosition_ = Vector3(ag->npos[0], ag->npos[1], ag->npos[2]);
        a->desiredVelocity_ = a->hasDestination_ ? Vector3(ag->nvel[0], ag->nvel[1], ag->nvel[2]) : Vector3(0.f);
    }
}

}  // namespace engine
