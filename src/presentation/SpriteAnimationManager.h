#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Routine.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"

// Loops its frames on the object's image while enabled, one picture per
// (last frame's duration x timeDelay) of real time: two rendered frames each at a steady rate.
class SpriteAnimationManager : public engine::Component {
public:
    std::vector<engine::Sprite> sprites;
    float timeDelay = 1.15f;
    engine::Handle<engine::Image> targetImage;

    void OnEnable() override;

private:
    engine::Routine Animate();
};
