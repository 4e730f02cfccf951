#pragma once

#include "platform/core/GameObject.h"
#include "platform/core/MathTypes.h"

// A stadium floodlight: a lattice-grey mast with a bank of lamps at the top, turned to face
// `yaw` (degrees) and tipped down at the ground. The lamps glow (drawn unlit), so at night
// the light on the track has a source to see. No collider: towers stand off the track.
class FloodlightTower {
public:
    static constexpr float kHeight = 18.f;
    static engine::GameObject& Build(engine::Transform& parent, const engine::Vector3& position, float yaw);
};
