#pragma once

#include "platform/core/MathTypes.h"

namespace engine {
class GameObject;
}
class GamePlayHud;

// What a gameplay screen adds around its HUD besides the canvas: the stunt camera shake on
// the far camera, the crowd heard while racing, the countdown's race sound, free style's
// start marker at the spawn and the air-time caption's pop.
class HudEffectsBuilder {
public:
    static void Build(GamePlayHud& hud, int mode, engine::GameObject& farCamera, const engine::Vector3& spawn);
};
