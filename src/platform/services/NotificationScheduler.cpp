/*
 * Holds pending notifications sorted by due time and mirrors them to a JSON file when it has a
 * usable path. The constructor loads the file; later changes are made on a copy of the list, which
 * Commit sorts, writes through Persist and only then puts in place. TakeDue differs: it keeps its
 * new list even when the write fails. The JSON helpers throw on a value they cannot accept, which
 * makes Load reject the whole file rather than one entry.
 */
#include "platform/services/NotificationScheduler.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <system_error>
#include <utility>

#include "platform/core/Log.h"
#include "platform/core/ServiceLocator.h"
#include "platform/services/DataFile.h"
#include "platform/services/WallClock.h"

namespace engine {

namespace {

using nlohmann::json;

// Load accepts exactly this number, so raising it sends files already written down the move-aside
// path.
constexpr int kFormatVersion = 1;

// Numbers are checked before they are converted: casting one that does not fit (1e20 to an
// int) is undefined, and a damaged file may hold anything.
template <class T>
T IntegerFrom(const json& j, const char* what) {
    // Must come before the signed test, which is also true for unsigned values:
    // 18446744073709551615 read as signed would become -1 and pass the range check.
    if (j.is_number_unsigned()) {
        if (const auto v = j.get<std::uint64_t>(); std::in_range<T>(v)) return static_cast<T>(v);
    } else if (j.is_number_integer()) {
        if (const auto v = j.get<std::int64_t>(); std::in_range<T>(v)) return static_cast<T>(v);
    }
    throw std::runtime_error(std::string("\"") + what + "\" is not a whole number in range");
}

template <class T>
T IntegerField(const json& j, const char* key) {
    return IntegerFrom<T>(j.at(key), key);
}

json ColorToJson(const NotificationColor& c) { return json::array({c.r, c.g, c.b, c.a}); }

NotificationColor ColorFromJson(const json& j) {
    if (!j.is_array() || j.size() != 4) throw std::runtime_error("a colour is not four numbers");
    float parts[4];
    for (std::size_t i = 0; i < 4; ++i) {
        const json& part = j.at(i);
        // Written as a negated <= so that a NaN, which fails the comparison, is refused too. A
        // part such as 1e39 exceeds the float maximum of about 3.4e38 and must not reach the cast
        // below.
        if (!part.is_number() || !(std::abs(part.get<double>()) <= std::numeric_limits<float>::max()))
            throw std::runtime_error("a colour part is not a usable number");
        parts[i] = static_cast<float>(part.get<double>());
    }
    return {parts[0], parts[1], parts[2], parts[3]};
}

const char* DeliveryName(NotificationDelivery d) {
    switch (d) {
        case NotificationDelivery::Exact: return "exact";
        case NotificationDelivery::ExactAndAllowWhileIdle: return "exactAllowWhileIdle";
        case NotificationDelivery::Inexact: return "inexact";
    }
    return "exact";
}

NotificationDelivery DeliveryFromName(const std::string& name) {
    // Searches by the names DeliveryName writes, so reading and writing cannot disagree. A new
    // enumerator must be added to this list as well, or files holding it are refused.
    for (auto d :
         {NotificationDelivery::Exact, NotificationDelivery::ExactAndAllowWhileIdle, NotificationDelivery::Inexact})
        if (name == DeliveryName(d)) return d;
    throw std::runtime_error("unknown delivery \"" + name + "\"");
}

const char* ImportanceName(NotificationImportance i) {
    switch (i) {
        case NotificationImportance::None: return "none";
        case NotificationImportance::Min: return "min";
        case NotificationImportance::Low: return "low";
        case NotificationImportance::Default: return "default";
        case NotificationImportance::High: return "high";
        case NotificationImportance::Max: return "max";
    }
    return "default";
}

NotificationImportance ImportanceFromName(const std::string& name) {
    for (auto i : {NotificationImportance::None, NotificationImportance::Min, NotificationImportance::Low,
                   NotificationImportance::Default, NotificationImportance::High, NotificationImportance::Max})
        if (name == ImportanceName(i)) return i;
    throw std::runtime_error("unknown importance \"" + name + "\"");
}

json ToJson(const PendingNotification& p) {
    const LocalNotification& n = p.notification;
    json j = {
        {"identifier", n.identifier},
        {"scheduledUtcTicks", p.scheduledUtc.ticks()},
        {"dueUtcTicks", p.dueUtc.ticks()},
        {"due", p.dueUtc.ToString() + " UTC"},  // for a person reading the file
        {"title", n.title},
        {"message", n.message},
        {"tickerText", n.tickerText},
        {"sound", n.sound},
        {"vibrate", n.vibrate},
        {"vibrationPatternMs", n.vibrationPatternMs},
        {"lights", n.lights},
        {"lightOnMs", n.lightOnMs},
        {"lightOffMs", n.lightOffMs},
        {"lightColor", ColorToJson(n.lightColor)},
        {"smallIcon", n.smallIcon},
        {"smallIconColor", ColorToJson(n.smallIconColor)},
        {"largeIcon", n.largeIcon},
        {"delivery", DeliveryName(n.delivery)},
        {"importance", ImportanceName(n.importance)},
        {"callbackData", n.callbackData},
    };
    // The key is written as null when there is no repeat, because FromJson looks it up with at()
    // and would throw if it were absent.
    j["repeatIntervalTicks"] = n.repeatInterval ? json(n.repeatInterval->ticks()) : json(nullptr);
    return j;
}

DateTime TicksField(const json& j, const char* key) {
    auto value = DateTime::FromTicks(IntegerField<std::int64_t>(j, key));
    if (!value) throw std::runtime_error(std::string("\"") + key + "\" is out of range");
    return *value;
}

// Each key read here is required: adding a field the same way makes files written without it fail
// to load and be moved aside.
PendingNotification FromJson(const json& j) {
    PendingNotification p;
    LocalNotification& n = p.notification;
    n.identifier = IntegerField<int>(j, "identifier");
    p.scheduledUtc = TicksField(j, "scheduledUtcTicks");
    p.dueUtc = TicksField(j, "dueUtcTicks");
    n.title = j.at("title").get<std::string>();
    n.message = j.at("message").get<std::string>();
    n.tickerText = j.at("tickerText").get<std::string>();
    n.sound = j.at("sound").get<bool>();
    n.vibrate = j.at("vibrate").get<bool>();
    const json& pattern = j.at("vibrationPatternMs");
    // Looping over a JSON value that is not an array would not fail by itself: a lone number is
    // visited once as its own element, so 200 would pass for a list of one.
    if (!pattern.is_array()) throw std::runtime_error("\"vibrationPatternMs\" is not a list");
    for (const json& ms : pattern) n.vibrationPatternMs.push_back(IntegerFrom<int>(ms, "vibrationPatternMs"));
    n.lights = j.at("lights").get<bool>();
    n.lightOnMs = IntegerField<int>(j, "lightOnMs");
    n.lightOffMs = IntegerField<int>(j, "lightOffMs");
    n.lightColor = ColorFromJson(j.at("lightColor"));
    n.smallIcon = j.at("smallIcon").get<std::string>();
    n.smallIconColor = ColorFromJson(j.at("smallIconColor"));
    n.largeIcon = j.at("largeIcon").get<std::string>();
    n.delivery = DeliveryFromName(j.at("delivery").get<std::string>());
    n.importance = ImportanceFromName(j.at("importance").get<std::string>());
    n.callbackData = j.at("callbackData").get<std::string>();
    if (const json& r = j.at("repeatIntervalTicks"); !r.is_null()) {
        const auto ticks = IntegerFrom<std::int64_t>(r, "repeatIntervalTicks");
        // TakeDue divides by the interval, so zero must not get in through the file; Schedule
        // makes the same check for its callers.
        if (ticks <= 0) throw std::runtime_error("\"repeatIntervalTicks\" is not positive");
        n.repeatInterval = TimeSpan(ticks);
    }
    return p;
}

// Soonest first; notifications due at the same moment keep their order.
void SortByDue(std::vector<PendingNotification>& list) {
    std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a.dueUtc < b.dueUtc; });
}

}  // namespace

NotificationScheduler::NotificationScheduler(std::filesystem::path file) : path_(std::move(file)) {
    if (!path_.empty()) Load();
}

std::unique_ptr<NotificationScheduler> NotificationScheduler::InDataDirectory(const std::filesystem::path& directory) {
    return std::make_unique<NotificationScheduler>(directory / kFileName);
}

void NotificationScheduler::Load() {
    std::error_code ec;
    // Must come before exists(), which follows links and would report a dangling one as absent.
    if (std::filesystem::is_symlink(path_, ec)) {
        // Whatever it points at is not ours to read or replace.
        memoryOnly_ = true;
        Log::Error("Notifications: " + path_.string() +
                   " is a symbolic link; it is left alone and notifications are kept in memory only");
        return;
    }
    if (!std::filesystem::exists(path_, ec)) return;
    // Filled apart from pending_, so a failure partway leaves no half-loaded list: if the third
    // entry is bad, the first two are dropped with it.
    std::vector<PendingNotification> loaded;
    try {
        std::ifstream in(path_, std::ios::binary);
        if (!in) throw std::runtime_error("cannot be opened");
        const json doc = json::parse(in);
        if (!doc.is_object()) throw std::runtime_error("is not a JSON object");
        if (IntegerField<int>(doc, "version") != kFormatVersion) throw std::runtime_error("has an unknown version");
        for (const json& entry : doc.at("notifications")) loaded.push_back(FromJson(entry));
    } catch (const std::exception& e) {
        const std::string problem =
            "Notifications: " + path_.string() + " is not a list of notifications (" + e.what() + ")";
        std::string reason;
        // Once the file is moved, memoryOnly_ stays false, so the next Commit writes a new file at
        // the old path.
        if (const auto aside = DataFile::MoveAside(path_, ".unreadable", &reason)) {
            Log::Error(problem + "; moved to " + aside->string() + " and starting with none pending");
        } else {
            // Writing over it would lose the only copy; schedule in memory for this launch.
            memoryOnly_ = true;
            Log::Error(problem + " and cannot be moved aside (" + reason + "); keeping notifications in memory only");
        }
        return;
    }
    // A file edited by hand, or by an older build, may list them in any order.
    SortByDue(loaded);
    pending_ = std::move(loaded);
}

void NotificationScheduler::Persist(const std::vector<PendingNotification>& list) const {
    if (path_.empty() || memoryOnly_) return;
    json doc = {{"version", kFormatVersion}, {"notifications", json::array()}};
    for (const auto& p : list) doc["notifications"].push_back(ToJson(p));
    std::string reason;
    if (!DataFile::Replace(path_, doc.dump(2) + "\n", &reason)) throw NotificationSchedulerError(reason);
}

void NotificationScheduler::Commit(std::vector<PendingNotification> list) {
    SortByDue(list);
    Persist(list);  // throws before anything changes in memory
    pending_ = std::move(list);
}

void NotificationScheduler::Schedule(const LocalNotification& notification, TimeSpan delay) {
    // The exchange empties the stored message as it is thrown, so the failure happens once and the
    // next call goes through.
    if (failSchedule_) throw NotificationSchedulerError(*std::exchange(failSchedule_, std::nullopt));
    // Zero is allowed and makes the notification due at once, since TakeDue takes whatever is not
    // later than now.
    if (delay < TimeSpan::Zero())
        throw NotificationSchedulerError("the delay of notification " + std::to_string(notification.identifier) +
                                         " is negative");
    if (notification.repeatInterval && *notification.repeatInterval <= TimeSpan::Zero())
        throw NotificationSchedulerError("the repeat interval of notification " +
                                         std::to_string(notification.identifier) + " is not positive");
    const DateTime now = WallClock::Current().UtcNow();
    auto list = pending_;
    // Dropping the old entry first keeps a rescheduled notification from being listed twice. Its
    // replacement goes to the end, so the stable sort places it behind others due at the same
    // moment.
    std::erase_if(list, [&](const auto& p) { return p.notification.identifier == notification.identifier; });
    list.push_back({notification, now, now + delay});
    Commit(std::move(list));
}

void NotificationScheduler::Cancel(int identifier) {
    if (failCancel_) throw NotificationSchedulerError(*std::exchange(failCancel_, std::nullopt));
    auto list = pending_;
    // With no match there is nothing to commit, so an unknown identifier causes no write and
    // cannot fail on a file error.
    if (std::erase_if(list, [&](const auto& p) { return p.notification.identifier == identifier; }) == 0) return;
    Commit(std::move(list));
}

std::vector<PendingNotification> NotificationScheduler::pending() const { return pending_; }

std::optional<PendingNotification> NotificationScheduler::Find(int identifier) const {
    for (const auto& p : pending_)
        if (p.notification.identifier == identifier) return p;
    return std::nullopt;
}

// Goes through the list once, splitting it into what is handed out and what stays. However many
// repeats were missed, a repeating notification is returned once and put back with its next due
// time.
std::vector<PendingNotification> NotificationScheduler::TakeDue() {
    const DateTime now = WallClock::Current().UtcNow();
    std::vector<PendingNotification> due, keep;
    for (const auto& p : pending_) {
        if (p.dueUtc > now) {
            keep.push_back(p);
            continue;
        }
        due.push_back(p);
        if (const auto& every = p.notification.repeatInterval) {
            // The first repeat after now, in one step: a short interval after a long absence
            // would take billions of additions.
            const std::int64_t missed = (now - p.dueUtc).ticks() / every->ticks() + 1;
            // Due at 10:00, every 15 minutes, now 10:40: 40 / 15 is 2, plus 1 is 3, so the next is
            // 10:45. The plus 1 keeps it later than now on an exact multiple too: at 10:30 the
            // result is again 10:45, where 10:30 itself would be due straight away. Counting from
            // the old due time keeps the rhythm.
            PendingNotification next = p;
            next.dueUtc += TimeSpan(TimeSpan::Mul(missed, every->ticks()));
            keep.push_back(next);
        }
    }
    // Nothing due means nothing changed, so frequent polling does not rewrite the file.
    if (due.empty()) return due;
    try {
        // Passes a copy, because the handler below still needs the list if the write fails.
        Commit(keep);
    } catch (const std::exception& e) {
        // Delivered anyway; the file still lists them, so a restart may deliver them again.
        Log::Error(std::string("Notifications: ") + e.what());
        // Commit sorted only its own copy, and repeats sit here at the place of their old due
        // time, so the order has to be restored before the list is kept.
        SortByDue(keep);
        pending_ = std::move(keep);
    }
    return due;
}

NotificationScheduler& NotificationScheduler::Current() {
    // Lives until the process ends, so what is scheduled here before an install stays here and is
    // not carried over to the installed scheduler.
    static NotificationScheduler inMemory;
    if (NotificationScheduler* s = ServiceLocator<NotificationScheduler>::installed()) return *s;
    return inMemory;
}

std::unique_ptr<NotificationScheduler> NotificationScheduler::Install(
    std::unique_ptr<NotificationScheduler> scheduler) {
    // The caller owns the scheduler that comes back; Scope holds on to it and installs it again
    // when it ends.
    return ServiceLocator<NotificationScheduler>::Install(std::move(scheduler));
}

}  // namespace engine
