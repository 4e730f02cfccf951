/*
 * Runs a routine from each enable that shows the frame at counter and moves on; past the last
 * frame it keeps waiting without touching the image.
 */
#include "presentation/SpriteAnimation.h"

#include <limits>

#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"

using namespace engine;

void SpriteAnimation::OnEnable() { StartRoutine(Animate(), "SpriteAnimation"); }

Routine SpriteAnimation::Animate() {
    // Without frames there is nothing to show and no period to wait.
    if (sprites.empty()) co_return;
    // Eight frames get 0.05 s each.
    const float period = 0.4f / static_cast<float>(sprites.size());
    for (;;) {
        if (counter < static_cast<int>(sprites.size()))
            if (Image* image = GetComponent<Image>()) image->sprite(sprites[static_cast<std::size_t>(counter)]);
        // Stops at the maximum because signed overflow is undefined.
        if (counter < std::numeric_limits<int>::max()) ++counter;
        co_await WaitSeconds(period);
    }
}
