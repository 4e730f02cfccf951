/*
 * Starts a routine on each enable that begins at the first frame and wraps round after the last.
 */
#include "presentation/SpriteAnimationManager.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

using namespace engine;

void SpriteAnimationManager::OnEnable() {
    targetImage = GetComponent<Image>();
    StartRoutine(Animate(), "SpriteAnimationManager");
}

Routine SpriteAnimationManager::Animate() {
    std::size_t frame = 0;
    if (sprites.empty()) co_return;
    for (;;) {
        // The frame list is public and may be replaced while it plays.
        if (sprites.empty()) co_return;
        // A list cut to 3 while frame was 5 continues at 2, within bounds.
        frame %= sprites.size();
        if (targetImage) targetImage->sprite(sprites[frame]);
        frame = (frame + 1) % sprites.size();
        co_await WaitRealSeconds(Time::unscaledDeltaTime() * timeDelay);
    }
}
