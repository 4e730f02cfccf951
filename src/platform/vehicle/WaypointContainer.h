#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/MathTypes.h"

namespace engine {

class Transform;

// The level's loop of waypoints for AI trucks: the children of this object, in order.
// After the last one the loop starts over.
class WaypointContainer final : public Component {
public:
    int count() const;
    // World position of waypoint `index` (taken modulo the count); the container's own
    // position when it has none.
    Vector3 Point(int index) const;
    // Appends a waypoint child at a world position.
    Transform& AddWaypoint(const Vector3& position);
};

}  // namespace engine
