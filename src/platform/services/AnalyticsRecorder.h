#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/services/AnalyticsSink.h"

namespace engine {

// A sink that keeps the event names in memory, for tests.
class AnalyticsRecorder final : public AnalyticsSink {
public:
    const std::vector<std::string>& events() const { return events_; }
    int Count(std::string_view eventName) const;
    void Clear() { events_.clear(); }

protected:
    void Record(const std::string& eventName) override { events_.push_back(eventName); }

private:
    std::vector<std::string> events_;
};

}  // namespace engine
