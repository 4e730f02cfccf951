// notifications.json as a damaged or edited device may leave it.
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "platform/services/NotificationScheduler.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace engine;
    fuzz::Quiet();
    const auto file = fuzz::FreshFolder() / NotificationScheduler::kFileName;
    fuzz::WriteFile(file, fuzz::Text(data, size));
    NotificationScheduler scheduler(file);
    const auto pending = scheduler.pending();
    for (std::size_t i = 1; i < pending.size(); ++i)
        if (pending[i].dueUtc < pending[i - 1].dueUtc) fuzz::Fail("pending notifications out of due order");
    LocalNotification reminder;
    reminder.identifier = 1;
    scheduler.Schedule(reminder, TimeSpan(1, 0, 0, 0));
    scheduler.TakeDue();
    // Whatever was there, the list written now reads back whole.
    if (NotificationScheduler(file).pending().size() != scheduler.pending().size())
        fuzz::Fail("the scheduled list does not read back");
    return 0;
}
