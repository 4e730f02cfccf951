#pragma once

#include "platform/core/AppIdentity.h"

// The game's name as the window, the messages and the data folders show it.
class GameIdentity {
public:
    static engine::AppIdentity Get() { return {"Kestrel Trucks", "kestrel-trucks", "kestrel-trucks"}; }
};
