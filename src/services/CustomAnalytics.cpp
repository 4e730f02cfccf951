/*
 * Passes each event name straight to the current analytics sink.
 */
#include "services/CustomAnalytics.h"

#include "platform/services/AnalyticsSink.h"

void CustomAnalytics::logDesignEvent(std::string_view eventName) {
    engine::AnalyticsSink::Current().LogEvent(eventName);
}
