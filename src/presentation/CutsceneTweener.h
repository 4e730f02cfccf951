#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Routine.h"
#include "platform/core/Transform.h"
#include "platform/tween/Tween.h"
#include "presentation/TransitionTween.h"

namespace Kestrel {

// A camera that glides through a cycle of shots: each shot moves and turns the camera from
// its start node to its end node on the game's clock, then, after a second of real time,
// the next shot starts from its own start node. The sky turns slowly meanwhile.
class CutsceneTweener : public engine::Component {
public:
    engine::Handle<engine::Transform> cameraObject;
    std::vector<TransitionTween> CameraTransform;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    int currentShot() const { return index; }
    // The angle the sky material's "_Rotation" is given (0.4 degrees per second of game
    // time); read by whatever draws the sky.
    float skyRotation() const { return skyRotation_; }

private:
    bool PlaceAtStart();
    void StartShot();
    engine::Routine NextShot();

    int index = 0;
    engine::Handle<engine::Tween> shot_;
    float skyRotation_ = 0.f;
};

}  // namespace Kestrel
