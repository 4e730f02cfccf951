#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace engine {
class RectTransform;
class Text;
}  // namespace engine

// The race's read-out beside the clock: the player's place ("1st / 2") and a small arrow
// that points, as seen through the camera, to the next check line or the finish. Both come
// from the race's check lines (RaceProgress); without a race the read-out hides.
class RaceReadout : public engine::Component {
public:
    engine::Handle<engine::GameObject> plate;  // the place's plate
    engine::Handle<engine::Text> place;
    engine::Handle<engine::RectTransform> arrow;

    // Degrees the arrow is turned from straight up, clockwise (to the right) positive.
    float ArrowAngle() const { return arrowAngle_; }
    static std::string Ordinal(int place);

    void Update() override;

private:
    float arrowAngle_ = 0.f;
    int shownPlace_ = 0, shownOf_ = 0;
};
