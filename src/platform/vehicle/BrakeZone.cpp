#include "platform/vehicle/BrakeZone.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Transform.h"

namespace engine {

bool BrakeZone::Contains(const Vector3& worldPoint) const {
    // Against the object's rotation and position only: scale is carried by `size`.
    const Transform& t = transform();
    const Vector3 local = glm::inverse(t.rotation()) * (worldPoint - t.position());
    const Vector3 half = glm::abs(size) * 0.5f;
    return std::abs(local.x) <= half.x && std::abs(local.y) <= half.y && std::abs(local.z) <= half.z;
}

BrakeZone* BrakeZone::At(const Vector3& worldPoint) {
    for (BrakeZone* z : active_)
        if (z->Contains(worldPoint)) return z;
    return nullptr;
}

void BrakeZone::OnEnable() {
    if (std::find(active_.begin(), active_.end(), this) == active_.end()) active_.push_back(this);
}

void BrakeZone::OnDisable() { std::erase(active_, this); }

BrakeZone::~BrakeZone() { std::erase(active_, this); }

}  // namespace engine
