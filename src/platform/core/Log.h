#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3 };

const char* LogLevelName(LogLevel level);

// The engine's log: plain text lines with a level. Diagnostics go here, never to the player.
class Log {
public:
    using Sink = std::function<void(LogLevel, const std::string&)>;

    static void Debug(std::string_view message) { Write(LogLevel::Debug, message); }
    static void Info(std::string_view message) { Write(LogLevel::Info, message); }
    static void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
    static void Error(std::string_view message) { Write(LogLevel::Error, message); }
    static void Write(LogLevel level, std::string_view message);

    // Lines below this level are dropped before reaching the sink.
    static void SetMinimumLevel(LogLevel level);
    static LogLevel MinimumLevel();

    // Replaces the sink (stderr by default); returns the previous one so it can be restored.
    static Sink SetSink(Sink sink);
    static void WriteToStderr(LogLevel level, const std::string& message);
};

}  // namespace engine
