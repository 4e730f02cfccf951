#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/MathTypes.h"

namespace engine {

// A volume of the level where AI-driven trucks hold their speed down (a sharp bend, a jump
// run-up). The box is centred on the object, `size` in its own space, and turns with it.
class BrakeZone final : public Component {
public:
    Vector3 size{10.f, 6.f, 10.f};
    // The speed (km/h) AI trucks slow to inside the zone.
    float targetSpeed = 30.f;

    bool Contains(const Vector3& worldPoint) const;
    // The enabled zone holding the point, or null (the first one found when zones overlap).
    static BrakeZone* At(const Vector3& worldPoint);
    static const std::vector<BrakeZone*>& active();

    void OnEnable() override;
    void OnDisable() override;
    ~BrakeZone() override;
};

}  // namespace engine
