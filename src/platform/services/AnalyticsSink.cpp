/*
 * Filters event names before they reach the virtual Record of a sink, and picks that sink: the one
 * ServiceLocator holds, or else a local one that writes to the debug log.
 */
#include "platform/services/AnalyticsSink.h"

#include <utility>

#include "platform/core/Log.h"
#include "platform/core/ServiceLocator.h"

namespace engine {

namespace {

class LogOnlySink final : public AnalyticsSink {
protected:
    void Record(const std::string& eventName) override { Log::Debug("Analytics: " + eventName); }
};

}  // namespace

bool AnalyticsSink::IsValidEventName(std::string_view eventName) {
    if (eventName.empty()) return false;
    for (char c : eventName) {
        const auto u = static_cast<unsigned char>(c);
        // Tested as unsigned because, where char is signed, UTF-8 bytes from 0x80 up would be
        // negative and count as control characters.
        if (u < 0x20 || u == 0x7F) return false;
    }
    return true;
}

void AnalyticsSink::LogEvent(std::string_view eventName) {
    if (!IsValidEventName(eventName)) {
        // Cut to 120 bytes so a huge refused name cannot flood the log.
        std::string shown(eventName.substr(0, 120));
        for (char& c : shown)
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
        Log::Warning("Analytics: event name \"" + shown + "\" refused (empty or with control characters)");
        return;
    }
    Record(std::string(eventName));
}

AnalyticsSink& AnalyticsSink::Current() {
    static LogOnlySink fallback;
    if (AnalyticsSink* sink = ServiceLocator<AnalyticsSink>::installed()) return *sink;
    return fallback;
}

std::unique_ptr<AnalyticsSink> AnalyticsSink::Install(std::unique_ptr<AnalyticsSink> sink) {
    return ServiceLocator<AnalyticsSink>::Install(std::move(sink));
}

}  // namespace engine
