#pragma once

#include <string_view>

// The game's one-line wrapper of the analytics sink: every event is a single name.
class CustomAnalytics {
public:
    static void logDesignEvent(std::string_view eventName);
};
