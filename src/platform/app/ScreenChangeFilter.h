#pragma once

#include <cstdint>

union SDL_Event;

namespace engine {

// Input made while a screen was being replaced belongs to no screen. The frame that builds
// a new scene can take a while, and the presses queued meanwhile would reach the new
// screen's first frame (a level would start past its objective dialog). The loop notes when
// a screen change ended; presses and taps stamped before it are dropped, releases still
// pass so nothing is left held.
class ScreenChangeFilter {
public:
    // The frame just run activated a scene; `nowMs` is SDL's tick count after it.
    void ScreenChanged(std::uint32_t nowMs);
    // Whether `event` should be dropped.
    bool Drop(const SDL_Event& event) const;

private:
    std::uint32_t changedAt_ = 0;
    bool changed_ = false;
};

}  // namespace engine
