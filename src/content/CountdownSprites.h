#pragma once

#include <memory>

#include "platform/audio/AudioClip.h"
#include "platform/render/Texture.h"

// The start countdown's look and sound: "READY", then 3, 2, 1 and GO on round plates.
class CountdownSprites {
public:
    static std::shared_ptr<engine::Texture> Ready(int size);
    // Steps 0..2 are 3, 2, 1; step 3 is GO.
    static std::shared_ptr<engine::Texture> Step(int step, int size);
    static engine::AudioClipPtr Beep(int step);
};
