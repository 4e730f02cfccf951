#pragma once

#include <string>

#include "platform/ui/Sprite.h"

// One promoted game: its store address, the event sent on a tap and its banner picture.
struct CrossGame {
    std::string gameLink;
    std::string analytics;
    engine::Sprite sprite;
};
