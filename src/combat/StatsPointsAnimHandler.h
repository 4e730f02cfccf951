#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Routine.h"

namespace engine {
class Animation;
class Text;
}  // namespace engine

// The count-up label of a stunt panel: each time the panel is shown it counts from 0 to
// TotalPoints in steps of 10, then plays the panel's closing clip and closes the panel.
class StatsPointsAnimHandler : public engine::Component {
public:
    engine::Handle<engine::Text> MyPoints;
    int TotalPoints = 0;
    engine::Handle<engine::Text> PointsText;
    engine::Handle<engine::Animation> downAnim;
    int count = 0;
    std::string NewPoints;

    void OnEnable() override;
    // Starts the count-up again (the panel was shown while already open).
    void Replay();

private:
    engine::Routine CountUp();
    engine::RoutineHandle running_;
};
