/*
 * Replaces the pending reminder each time the component starts. Start cancels the old
 * notifications, then schedules what BuildReminder returns, with the delay taken from Hours. The
 * two stages catch their exceptions separately, so a failed cancel is logged and scheduling still
 * goes ahead.
 */
#include "rewards/DailyNotification.h"

#include <cstdio>
#include <exception>

#include "platform/core/Log.h"
#include "platform/services/WallClock.h"

using engine::Log;

std::string DailyNotification::GeneralDateTime(const engine::DateTime& local) {
    // Hours 0 and 12 both leave remainder 0 and must read 12: 0 gives 12 AM, 12 gives 12 PM and 13
    // gives 1 PM.
    const int hour12 = local.hour() % 12 == 0 ? 12 : local.hour() % 12;
    char text[48];
    std::snprintf(text, sizeof text, "%d/%d/%04d %d:%02d:%02d %s", local.month(), local.day(), local.year(), hour12,
                  local.minute(), local.second(), local.hour() < 12 ? "AM" : "PM");
    return text;
}

engine::LocalNotification DailyNotification::BuildReminder() const {
    engine::LocalNotification n;
    n.identifier = ReminderIdentifier;
    n.title = AppTitle;
    n.message = MessageText;
    n.tickerText = MessageText;
    n.sound = true;
    n.vibrate = true;
    n.vibrationPatternMs = {500, 500, 500, 500, 500, 500};
    n.lights = true;
    n.lightOnMs = 1000;
    n.lightOffMs = 1000;
    n.lightColor = {1.0f, 0.0f, 0.0f, 1.0f};
    n.smallIcon = "star";
    n.smallIconColor = {0.0f, 0.5f, 0.0f, 1.0f};
    n.largeIcon = "app_icon";
    n.delivery = engine::NotificationDelivery::Inexact;
    n.importance = engine::NotificationImportance::Max;
    // Holds the moment of building, so two calls at different seconds return different data.
    n.callbackData = "notification created at " + GeneralDateTime(engine::WallClock::Now());
    return n;
}

void DailyNotification::Start() {
    engine::NotificationScheduler& scheduler = engine::NotificationScheduler::Current();
    try {
        scheduler.Cancel(ReminderIdentifier);
        scheduler.Cancel(RetiredIdentifier);
        Log::Info("Notification: Daily Notification Canceled.");
    } catch (const std::exception& e) {
        Log::Error(std::string("Notification: Exception in Scheduling...") + e.what());
    }
    // Scheduling must follow the cancel, because both use ReminderIdentifier and a later cancel
    // would be aimed at the new reminder.
    try {
        // Whole hours in 64 bits, so a large setting cannot overflow into the past.
        const engine::TimeSpan delay(0, static_cast<std::int64_t>(Hours), 0, 0);
        scheduler.Schedule(BuildReminder(), delay);
        Log::Info("Notification: Scheduled Success.");
    } catch (const std::exception& e) {
        Log::Error(std::string("Notification: Exception in Creating...") + e.what());
    }
}
