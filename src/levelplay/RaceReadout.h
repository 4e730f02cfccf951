#pragma once

#include <memory>
#include <string>

#include "levelplay/RaceStanding.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace engine {
class RectTransform;
class Text;
}  // namespace engine

// The race's read-out beside the clock: the player's place ("1st / 2") and a small arrow
// that points, as seen through the camera, to the next stretch of the course or the finish.
class RaceReadout : public engine::Component {
public:
    std::unique_ptr<RaceStanding> standing;
    engine::Handle<engine::Text> place;
    engine::Handle<engine::RectTransform> arrow;

    // 1 for first; counted against every opponent still in the race.
    int PlayerPlace() const;
    // Degrees the arrow is turned from straight up, clockwise (to the right) positive.
    float ArrowAngle() const { return arrowAngle_; }
    static std::string Ordinal(int place);

    void Update() override;

private:
    float arrowAngle_ = 0.f;
    int shownPlace_ = 0, shownOf_ = 0;
};
