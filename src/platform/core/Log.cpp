/*
 * Drops lines below the minimum level and passes the rest to a single replaceable sink. Both
 * settings live in function-local statics built on first use, so logging already works during the
 * static initialisation of other files.
 */
#include "platform/core/Log.h"

#include <cstdio>
#include <utility>

namespace engine {

namespace {
Log::Sink& CurrentSink() {
    static Log::Sink sink = &Log::WriteToStderr;
    return sink;
}
LogLevel& CurrentMinimum() {
    static LogLevel level = LogLevel::Info;
    return level;
}
}  // namespace

const char* LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug: return "debug";
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    // Reached only by a value outside the enum.
    return "?";
}

void Log::Write(LogLevel level, std::string_view message) {
    if (level < CurrentMinimum()) return;
    auto& sink = CurrentSink();
    // An empty sink discards the line instead of throwing.
    if (sink) sink(level, std::string(message));
}

void Log::SetMinimumLevel(LogLevel level) { CurrentMinimum() = level; }
LogLevel Log::MinimumLevel() { return CurrentMinimum(); }

Log::Sink Log::SetSink(Sink sink) { return std::exchange(CurrentSink(), std::move(sink)); }

void Log::WriteToStderr(LogLevel level, const std::string& message) {
    std::fprintf(stderr, "[%s] %s\n", LogLevelName(level), message.c_str());
}

}  // namespace engine
