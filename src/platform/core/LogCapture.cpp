/*
 * Swaps a collecting sink and a minimum level into the log, then puts the earlier ones back on
 * destruction, so nested captures must end in reverse order.
 */
#include "platform/core/LogCapture.h"

namespace engine {

LogCapture::LogCapture(LogLevel minimum) : previousMinimum_(Log::MinimumLevel()) {
    // The sink keeps a pointer to this object, so the capture has to stay at one address while
    // installed.
    previous_ = Log::SetSink([this](LogLevel level, const std::string& text) { lines_.push_back({level, text}); });
    Log::SetMinimumLevel(minimum);
}

LogCapture::~LogCapture() {
    Log::SetSink(std::move(previous_));
    Log::SetMinimumLevel(previousMinimum_);
}

int LogCapture::Count(std::string_view contains, LogLevel level) const {
    int n = 0;
    for (const auto& line : lines_)
        if (line.level == level && line.text.find(contains) != std::string::npos) ++n;
    return n;
}

int LogCapture::Count(std::string_view contains) const {
    int n = 0;
    for (const auto& line : lines_)
        if (line.text.find(contains) != std::string::npos) ++n;
    return n;
}

std::string LogCapture::Dump() const {
    std::string out;
    for (const auto& line : lines_) out += std::string("[") + LogLevelName(line.level) + "] " + line.text + "\n";
    return out;
}

}  // namespace engine
