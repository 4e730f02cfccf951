#include "platform/vehicle/WaypointContainer.h"

#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

namespace engine {

int WaypointContainer::count() const { return transform().childCount(); }

Vector3 WaypointContainer::Point(int index) const {
    const int n = count();
    if (n == 0) return transform().position();
    const int i = ((index % n) + n) % n;
    return transform().GetChild(i)->position();
}

Transform& WaypointContainer::AddWaypoint(const Vector3& position) {
    GameObject& child = gameObject().CreateChild("Waypoint " + std::to_string(count()));
    child.transform().position(position);
    return child.transform();
}

}  // namespace engine
