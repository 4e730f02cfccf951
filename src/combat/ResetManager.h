#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

// A checkpoint volume: the last one the player entered is where Reset puts the truck.
class ResetManager : public engine::Component {
public:
    static inline engine::Handle<ResetManager> instance;
};
