#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Transform.h"

// Takes a scene node along a list of nodes: for each, a pause, a move to it, a pause and a
// turn to its heading, each tweenDuration long.
class PathTweener : public engine::Component {
public:
    float tweenDuration = 1.f;
    std::vector<engine::Handle<engine::Transform>> pathTransforms;

    void OnEnable() override;
};
