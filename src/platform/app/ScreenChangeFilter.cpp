#include "platform/app/ScreenChangeFilter.h"

#include <SDL.h>

namespace engine {

void ScreenChangeFilter::ScreenChanged(std::uint32_t nowMs) {
    changedAt_ = nowMs;
    changed_ = true;
}

bool ScreenChangeFilter::Drop(const SDL_Event& event) const {
    if (!changed_) return false;
    std::uint32_t stamp = 0;
    switch (event.type) {
        case SDL_KEYDOWN: stamp = event.key.timestamp; break;
        case SDL_MOUSEBUTTONDOWN: stamp = event.button.timestamp; break;
        case SDL_FINGERDOWN: stamp = event.tfinger.timestamp; break;
        case SDL_CONTROLLERBUTTONDOWN: stamp = event.cbutton.timestamp; break;
        default: return false;  // releases, moves and the rest always pass
    }
    // Tick counts wrap after 49 days; the difference stays right across the wrap.
    return static_cast<std::int32_t>(stamp - changedAt_) <= 0;
}

}  // namespace engine
