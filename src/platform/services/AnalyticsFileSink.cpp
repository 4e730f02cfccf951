/*
 * Turns each event name into a timestamped line handed to DataFile::AppendLine. The healthy_ flag
 * carries the last result from one event to the next, so only a change between working and failing
 * is logged.
 */
#include "platform/services/AnalyticsFileSink.h"

#include <cstdio>

#include "platform/core/Log.h"
#include "platform/services/DataFile.h"
#include "platform/services/WallClock.h"

namespace engine {

AnalyticsFileSink::AnalyticsFileSink(std::filesystem::path file) : path_(std::move(file)) {}

std::unique_ptr<AnalyticsFileSink> AnalyticsFileSink::InDataDirectory(const std::filesystem::path& directory) {
    return std::make_unique<AnalyticsFileSink>(directory / kFileName);
}

std::string AnalyticsFileSink::Timestamp() {
    // Read once, so that all the fields belong to the same instant.
    const DateTime now = WallClock::Now();
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d.%03d", now.year(), now.month(), now.day(),
                  now.hour(), now.minute(), now.second(), now.millisecond());
    return text;
}

void AnalyticsFileSink::Record(const std::string& eventName) {
    std::string reason;
    const bool ok = DataFile::AppendLine(path_, Timestamp() + '\t' + eventName, &reason);
    // One error per outage, not one per event.
    if (!ok && healthy_) Log::Error("Analytics: " + reason + "; events are being lost");
    if (ok && !healthy_) Log::Info("Analytics: writing to " + path_.string() + " again");
    // Updated last because both tests compare this result with the previous one.
    healthy_ = ok;
}

}  // namespace engine
