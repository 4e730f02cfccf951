#pragma once

#include <cstdint>
#include <string_view>

namespace engine {

// Times the phases of a start-up, one debug log line each ("Startup: <phase> 12.3 ms, at
// 45.6 ms"), so the cost of reaching the first frame can be read from any run with
// --log-level debug and repeated with scripts/measure-startup.
class StartupTimer {
public:
    StartupTimer();
    // Ends the phase running since the previous mark (or the start) and logs it.
    void Mark(std::string_view phase);
    // Milliseconds since the timer was made.
    double elapsedMs() const;

private:
    static double Ms(std::uint64_t ticks);
    std::uint64_t start_ = 0;
    std::uint64_t last_ = 0;
};

}  // namespace engine
