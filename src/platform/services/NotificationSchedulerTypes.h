#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/services/DateTime.h"
#include "platform/services/TimeSpan.h"

namespace engine {

// Plain data of the local-notification scheduler.

struct NotificationColor {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;
    bool operator==(const NotificationColor&) const = default;
};

// How exactly the system must keep the time (inexact lets it batch deliveries).
enum class NotificationDelivery { Exact, ExactAndAllowWhileIdle, Inexact };
enum class NotificationImportance { None, Min, Low, Default, High, Max };

// Everything a notification shows and does.
struct LocalNotification {
    int identifier = 0;
    std::string title;
    std::string message;
    std::string tickerText;
    bool sound = true;
    bool vibrate = false;
    std::vector<int> vibrationPatternMs;
    bool lights = false;
    int lightOnMs = 0;
    int lightOffMs = 0;
    NotificationColor lightColor;
    std::string smallIcon;
    NotificationColor smallIconColor;
    std::string largeIcon;
    NotificationDelivery delivery = NotificationDelivery::Exact;
    NotificationImportance importance = NotificationImportance::Default;
    std::string callbackData;
    std::optional<TimeSpan> repeatInterval;  // absent: fires once
    bool operator==(const LocalNotification&) const = default;
};

// A notification waiting for its moment (universal time).
struct PendingNotification {
    LocalNotification notification;
    DateTime scheduledUtc;
    DateTime dueUtc;
};

// What Schedule and Cancel throw when they cannot do their job.
class NotificationSchedulerError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace engine
