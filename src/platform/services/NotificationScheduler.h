#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/services/NotificationSchedulerTypes.h"

namespace engine {

// Keeps local notifications until they are due, in a JSON file in the data directory, so a
// reminder survives the game being closed. Schedule and Cancel throw NotificationSchedulerError
// when they cannot do their job (the file cannot be written, a bad delay), and leave the
// pending list as it was.
class NotificationScheduler {
public:
    static constexpr std::string_view kFileName = "notifications.json";

    // An empty path keeps notifications in memory only. A file that cannot be read as a list of
    // notifications is moved aside (logged, numbered copies: notifications.json.unreadable-1,
    // -2, ...) and the scheduler starts empty; when it cannot be moved aside, the scheduler keeps
    // this launch's notifications in memory only rather than write over it.
    explicit NotificationScheduler(std::filesystem::path file = {});
    static std::unique_ptr<NotificationScheduler> InDataDirectory(const std::filesystem::path& directory);

    // Due `delay` from now on the wall clock; replaces a pending one with the same identifier.
    void Schedule(const LocalNotification& notification, TimeSpan delay);
    // Removes the pending notification with the identifier, if there is one.
    void Cancel(int identifier);

    // Pending notifications, soonest first.
    std::vector<PendingNotification> pending() const;
    std::optional<PendingNotification> Find(int identifier) const;
    // Removes and returns the notifications due by now (a repeating one is scheduled again).
    std::vector<PendingNotification> TakeDue();

    const std::filesystem::path& path() const { return path_; }
    // False when changes do not reach a file (no path, or an unreadable one left in place).
    bool persistent() const { return !path_.empty() && !memoryOnly_; }

    // For tests: the next call of that kind fails with the message, changing nothing.
    void FailNextSchedule(std::string message) { failSchedule_ = std::move(message); }
    void FailNextCancel(std::string message) { failCancel_ = std::move(message); }

    // The installed scheduler, or an in-memory one when none is.
    static NotificationScheduler& Current();
    static std::unique_ptr<NotificationScheduler> Install(std::unique_ptr<NotificationScheduler> scheduler);

    class Scope {
    public:
        explicit Scope(std::unique_ptr<NotificationScheduler> scheduler) : previous_(Install(std::move(scheduler))) {}
        ~Scope() { Install(std::move(previous_)); }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        std::unique_ptr<NotificationScheduler> previous_;
    };

private:
    void Load();
    // Writes the list; throws on failure.
    void Persist(const std::vector<PendingNotification>& list) const;
    void Commit(std::vector<PendingNotification> list);

    std::filesystem::path path_;
    bool memoryOnly_ = false;
    std::vector<PendingNotification> pending_;
    std::optional<std::string> failSchedule_;
    std::optional<std::string> failCancel_;
};

}  // namespace engine
