#pragma once

#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/MathTypes.h"

namespace engine {

class NavCrowd;

// A navigation guide on the level's navigation mesh (a Detour crowd agent). It does not move
// anything: its owner places the object (a truck drives it there), and the agent reports the
// velocity it would like to travel at towards its destination, around obstacles and other
// agents.
class NavAgent final : public Component {
public:
    float radius() const { return radius_; }
    void radius(float value);
    float height() const { return height_; }
    void height(float value);
    float speed() const { return speed_; }
    void speed(float value);
    float acceleration() const { return acceleration_; }
    void acceleration(float value);
    // 0 is the most important, 99 the least; less important agents give way more readily.
    int avoidancePriority() const { return avoidancePriority_; }
    void avoidancePriority(int value);

    // Velocity towards the destination as of the last navigation step; zero without a
    // destination, off the mesh, or on arrival.
    Vector3 desiredVelocity() const { return desiredVelocity_; }
    // Where the agent stands on the mesh as of the last navigation step.
    Vector3 nextPosition() const { return nextPosition_; }

    // False (with a warning) when the point is nowhere near the mesh.
    bool SetDestination(const Vector3& target);
    Vector3 destination() const { return destination_; }
    bool hasDestination() const { return hasDestination_; }
    void ResetPath();
    // Placed on the crowd's mesh at the last navigation step.
    bool isOnNavMesh() const { return index_ >= 0; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class NavCrowd;
    void ParametersChanged();

    float radius_ = 0.5f;
    float height_ = 2.0f;
    float speed_ = 3.5f;
    float acceleration_ = 8.0f;
    int avoidancePriority_ = 50;

    Vector3 destination_{0.f};
    Vector3 requested_{0.f};  // the point on the mesh last handed to the crowd
    Vector3 lookedAt_{0.f};   // the destination that point was last checked for
    Vector3 sampled_{0.f};    // the last destination found on the mesh, and of which mesh
    int sampledMesh_ = -1;
    Vector3 offMeshAt_{0.f};  // where it last was when no place on the mesh was found, and on which
    int offMeshOf_ = -1;
    bool hasDestination_ = false;
    bool targetSent_ = false;
    bool warnedOffMesh_ = false;
    bool warnedOffMeshDestination_ = false;  // until a destination is accepted again
    Vector3 desiredVelocity_{0.f};
    Vector3 nextPosition_{0.f};

    NavCrowd* crowd_ = nullptr;  // set while registered; systems outlive every object
    int index_ = -1;             // slot in the Detour crowd, -1 when not placed
    // The object's placement when the agent was last brought to it, and where that left the
    // agent: while neither the object nor the crowd has moved since, there is nothing to do.
    bool synced_ = false;
    std::uint64_t syncedVersion_ = 0;
    Vector3 syncedAt_{0.f};
};

}  // namespace engine
