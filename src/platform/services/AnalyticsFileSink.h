#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/services/AnalyticsSink.h"

namespace engine {

// Appends each event as one line, "<local time>\t<name>", to a log file (created 0600). The
// file is opened for every event, so nothing waits in a buffer when the game is killed, and a
// line torn by such a kill is ended before the next one.
class AnalyticsFileSink final : public AnalyticsSink {
public:
    static constexpr std::string_view kFileName = "analytics.log";

    explicit AnalyticsFileSink(std::filesystem::path file);
    // The sink writing analytics.log in the given data directory.
    static std::unique_ptr<AnalyticsFileSink> InDataDirectory(const std::filesystem::path& directory);

    const std::filesystem::path& path() const { return path_; }
    // False after a write has failed, until one succeeds again.
    bool healthy() const { return healthy_; }

    // "YYYY-MM-DD hh:mm:ss.mmm" of the current local time on the wall clock.
    static std::string Timestamp();

protected:
    void Record(const std::string& eventName) override;

private:
    std::filesystem::path path_;
    bool healthy_ = true;
};

}  // namespace engine
