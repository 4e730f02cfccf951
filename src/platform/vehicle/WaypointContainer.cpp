#include "platform/vehicle/WaypointContainer.h"

#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

namespace engine {

int WaypointContainer::count() const { return static_cast<int>(gameObject().children().size()); }

Vector3 WaypointContainer::Point(int index) const {
    // The waypoints are this object's children (what transform().GetChild reads).
    const auto& waypoints = gameObject().children();
    const int n = static_cast<int>(waypoints.size());
    if (n == 0) return transform().position();
    // Callers mostly ask within the loop: no divisions for those.
    const int i = index >= 0 && index < n ? index : ((index % n) + n) % n;
    return waypoints[static_cast<std::size_t>(i)]->transform().position();
}

Transform& WaypointContainer::AddWaypoint(const Vector3& position) {
    GameObject& child = gameObject().CreateChild("Waypoint " + std::to_string(count()));
    child.transform().position(position);
    return child.transform();
}

}  // namespace engine
