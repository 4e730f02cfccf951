#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/services/NotificationScheduler.h"

// Keeps one reminder pending: each start of its scene cancels the reminder and schedules a
// fresh one `Hours` hours ahead, so it only fires after that long without a start.
class DailyNotification : public engine::Component {
public:
    static constexpr int ReminderIdentifier = 1234;
    // An older notification that is cancelled at each start and never scheduled again.
    static constexpr int RetiredIdentifier = 2;

    int Hours = 24;
    std::string MessageText = "Your monster truck is waiting. Come back and smash some more!";
    // The app's display name, shown as the reminder's title.
    std::string AppTitle = "Kestrel Trucks";

    void Start() override;

    // The reminder as handed to the scheduler.
    engine::LocalNotification BuildReminder() const;
    // The local date and time in the general form of the device's (US English) culture,
    // e.g. "12/23/2026 9:05:07 AM".
    static std::string GeneralDateTime(const engine::DateTime& local);
};
