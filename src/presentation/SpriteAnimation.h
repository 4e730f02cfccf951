#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Routine.h"
#include "platform/ui/Sprite.h"

// Plays its frames once over 0.4 s on the object's image and holds the last one; the
// frame counter is never reset, so later enablings leave the last frame showing.
class SpriteAnimation : public engine::Component {
public:
    std::vector<engine::Sprite> sprites;
    int counter = 0;

    void OnEnable() override;

private:
    engine::Routine Animate();
};
