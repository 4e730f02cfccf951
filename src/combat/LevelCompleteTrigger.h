#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"
#include "platform/core/Routine.h"

namespace engine {
class Collider;
class VehicleController;
}  // namespace engine
class RaceProgress;

// A race's finish volume: the player entering it wins (slow motion, an optional skid, then
// the HUD's level-complete flow); an opponent entering it first makes the player lose. With
// a race's progress set, a truck's entry counts only once it has passed every check line.
class LevelCompleteTrigger : public engine::Component {
public:
    bool isSkidding = true;
    engine::Handle<engine::GameObject> particles;
    engine::Handle<RaceProgress> progress;

    void OnTriggerEnter(engine::Collider& other) override;

    static constexpr float kFinishScale = 0.4f;

private:
    engine::Routine Finish();
    engine::Routine Skid(engine::Handle<engine::VehicleController> truck);
};
