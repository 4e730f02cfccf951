#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

// The goals of a free-style level.
class LevelTaskFreeStyle : public engine::Component {
public:
    static inline engine::Handle<LevelTaskFreeStyle> instance;

    bool isPointLevel = false;
    int PointsRequired = 0;
    bool isFlipLevel = false;
    int FlipRequired = 0;
    bool IsJumpLevel = false;
    int JumpRequired = 0;
    int ObjectiveCount = 0;
    int EarnedReward = 0;
};
