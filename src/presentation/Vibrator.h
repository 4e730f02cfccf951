#pragma once

#include "platform/core/Component.h"

// Draws the eye to an interface element: a quick wiggle about the view axis every 1.5 s and
// a slow pulse of its scale, on the game's clock, for as long as it is active.
class Vibrator : public engine::Component {
public:
    float targetScale = 1.1f;
    int numberOfLoops = 10;

    void OnEnable() override;
    void OnDisable() override;

private:
    // One wiggle after `delay` seconds; when it starts it sets up the next one.
    void Wiggle(float delay);
};
