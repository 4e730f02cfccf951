#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Log.h"

namespace engine {

// Collects log lines while alive (tests read them); restores the previous sink and level after.
class LogCapture {
public:
    struct Line {
        LogLevel level;
        std::string text;
    };

    explicit LogCapture(LogLevel minimum = LogLevel::Debug);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<Line>& lines() const { return lines_; }
    // Number of lines at the level (or any level when omitted) that contain the text.
    int Count(std::string_view contains, LogLevel level) const;
    int Count(std::string_view contains) const;
    bool Contains(std::string_view text) const { return Count(text) > 0; }
    void Clear() { lines_.clear(); }
    std::string Dump() const;

private:
    std::vector<Line> lines_;
    Log::Sink previous_;
    LogLevel previousMinimum_;
};

}  // namespace engine
