#pragma once

#include <memory>

#include "platform/services/DateTime.h"
#include "platform/services/TimeSpan.h"

namespace engine {

// The device's calendar clock and time zone, as opposed to the engine's game and real-time
// clocks that drive frames. Game code asks WallClock::Now(); tests install a FakeWallClock.
class WallClock {
public:
    virtual ~WallClock() = default;

    // The current moment in universal time.
    virtual DateTime UtcNow() const = 0;
    // How far local time is ahead of universal time at the given universal moment.
    virtual TimeSpan UtcOffsetAt(DateTime utc) const = 0;

    DateTime LocalNow() const { return ToLocal(UtcNow()); }
    DateTime ToLocal(DateTime utc) const;
    // A local time that a zone change skips takes the offset in force before the change; one
    // that occurs twice takes the earlier of the two moments.
    DateTime ToUtc(DateTime local) const;

    // The clock the game uses: the installed one, or the system clock when none is.
    static WallClock& Current();
    // Replaces the current clock (nullptr goes back to the system clock); returns the old one.
    static std::unique_ptr<WallClock> Install(std::unique_ptr<WallClock> clock);
    // The current local date and time on the current clock.
    static DateTime Now() { return Current().LocalNow(); }

    // Installs a clock for the life of a scope, then puts the previous one back.
    class Scope {
    public:
        explicit Scope(std::unique_ptr<WallClock> clock) : previous_(Install(std::move(clock))) {}
        ~Scope() { Install(std::move(previous_)); }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        std::unique_ptr<WallClock> previous_;
    };
};

}  // namespace engine
