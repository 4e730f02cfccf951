/*
 * Tests points against oriented boxes and finds the zone at a point by walking the registry, which
 * zones join in OnEnable and leave in OnDisable.
 */
#include "platform/vehicle/BrakeZone.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Registry.h"
#include "platform/core/Transform.h"

namespace engine {

bool BrakeZone::Contains(const Vector3& worldPoint) const {
    // Against the object's rotation and position only: scale is carried by `size`.
    const Transform& t = transform();
    // Undoing the rotation lets the turned box be tested axis by axis.
    const Vector3 local = glm::inverse(t.rotation()) * (worldPoint - t.position());
    // A negative size counts as its magnitude; points exactly on a face are inside.
    const Vector3 half = glm::abs(size) * 0.5f;
    return std::abs(local.x) <= half.x && std::abs(local.y) <= half.y && std::abs(local.z) <= half.z;
}

BrakeZone* BrakeZone::At(const Vector3& worldPoint) {
    for (BrakeZone* z : Registry<BrakeZone>::Items())
        if (z->Contains(worldPoint)) return z;
    return nullptr;
}

void BrakeZone::OnEnable() { Registry<BrakeZone>::Add(*this); }

const std::vector<BrakeZone*>& BrakeZone::active() { return Registry<BrakeZone>::Items(); }

void BrakeZone::OnDisable() { Registry<BrakeZone>::Remove(*this); }

// Repeated here so that no pointer to a destroyed zone stays registered.
BrakeZone::~BrakeZone() { Registry<BrakeZone>::Remove(*this); }

}  // namespace engine
