/*
 * Keeps one agent's settings and destination and passes changes on to the crowd it is registered
 * with. Setters and SetDestination also work before registration: the values stay in the fields,
 * and the crowd reads them when it places the agent. OnEnable registers and OnDisable takes the
 * agent out again, but the destination survives both.
 */
#include "platform/vehicle/NavAgent.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/vehicle/NavCrowd.h"
#include "platform/vehicle/NavMesh.h"

namespace engine {

namespace {
// NaN and infinity fail isfinite. Zero passes only while zeroOk is true, so a radius of 0 is
// stored, but a height of 0 is refused and the old height stays.
bool Accepted(float value, const char* what, bool zeroOk = true) {
    if (std::isfinite(value) && (value > 0.f || (zeroOk && value == 0.f))) return true;
    Log::Warning(std::string("NavAgent: ignoring a ") + what +
                 (zeroOk ? " that is negative or not a number" : " that is not above zero"));
    return false;
}
}  // namespace

void NavAgent::radius(float value) {
    if (!Accepted(value, "radius")) return;
    radius_ = value;
    ParametersChanged();
}

void NavAgent::height(float value) {
    if (!Accepted(value, "height", false)) return;
    height_ = value;
    ParametersChanged();
}

void NavAgent::speed(float value) {
    if (!Accepted(value, "speed")) return;
    speed_ = value;
    ParametersChanged();
}

void NavAgent::acceleration(float value) {
    if (!Accepted(value, "acceleration")) return;
    acceleration_ = value;
    ParametersChanged();
}

void NavAgent::avoidancePriority(int value) {
    avoidancePriority_ = std::clamp(value, 0, 99);
    ParametersChanged();
}

void NavAgent::ParametersChanged() {
    if (crowd_) crowd_->PushParameters(*this);
}

bool NavAgent::SetDestination(const Vector3& target) {
    if (!std::isfinite(target.x) || !std::isfinite(target.y) || !std::isfinite(target.z)) {
        Log::Warning("NavAgent on '" + name() + "': ignoring a destination that is not a number");
        return false;
    }
    // Drivers hand over the same waypoint step after step: found once on a mesh, it stays found.
    if (crowd_ && crowd_->navMesh() && !(sampledMesh_ == crowd_->meshVersion() && sampled_ == target)) {
        NavMesh& mesh = *crowd_->navMesh();
        Vector3 onMesh;
        // A miss returns before destination_ is written, so the agent keeps its previous
        // destination.
        if (!mesh.SamplePosition(target, mesh.searchExtents, onMesh)) {
            if (!warnedOffMeshDestination_)
                Log::Warning("NavAgent on '" + name() + "': destination is off the navigation mesh");
            warnedOffMeshDestination_ = true;
            return false;
        }
        sampled_ = target;
        sampledMesh_ = crowd_->meshVersion();
    }
    warnedOffMeshDestination_ = false;
    // The raw target is stored, not the sampled point; RequestTarget looks up the mesh point
    // itself.
    destination_ = target;
    hasDestination_ = true;
    if (crowd_) crowd_->RequestTarget(*this, false);
    return true;
}

void NavAgent::ResetPath() {
    hasDestination_ = false;
    desiredVelocity_ = Vector3(0.f);
    // hasDestination_ must already be false here, or the crowd would plan again instead of
    // dropping its target.
    if (crowd_) crowd_->RequestTarget(*this, true);
}

void NavAgent::OnEnable() { Engine::Current().System<NavCrowd>().Register(*this); }

void NavAgent::OnDisable() {
    if (crowd_) crowd_->Unregister(*this);
    desiredVelocity_ = Vector3(0.f);
}

}  // namespace engine
