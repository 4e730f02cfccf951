#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"
#include "platform/core/Routine.h"

namespace engine {
class Collider;
class VehicleController;
}  // namespace engine

// A race's finish volume: the player entering it wins (slow motion, an optional skid, then
// the HUD's level-complete flow); an opponent entering it first makes the player lose.
class LevelCompleteTrigger : public engine::Component {
public:
    bool isSkidding = true;
    engine::Handle<engine::GameObject> particles;

    void OnTriggerEnter(engine::Collider& other) override;

    static constexpr float kFinishScale = 0.4f;

private:
    engine::Routine Finish();
    engine::Routine Skid(engine::Handle<engine::VehicleController> truck);
};
