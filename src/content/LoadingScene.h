#pragma once

#include "platform/core/Scene.h"

// The small screen every change of screen goes through: a backdrop, a timer bar and tips.
class LoadingScene {
public:
    static void Build(engine::Scene& scene);
};
