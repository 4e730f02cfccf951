#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>

#include "platform/app/ScreenChangeFilter.h"
#include "platform/input/Input.h"

using namespace engine;

namespace {

SDL_Event Event(Uint32 type, std::uint32_t stamp) {
    SDL_Event e{};
    e.type = type;
    e.common.timestamp = stamp;
    if (type == SDL_KEYDOWN || type == SDL_KEYUP) e.key.keysym.sym = SDLK_RETURN;
    return e;
}

// Presses queued while the new screen was being built would reach its first frame; they
// are dropped, and only they.
TEST(ScreenChangeFilter, PressesMadeDuringAScreenChangeAreDroppedAndOnlyThey) {
    ScreenChangeFilter filter;
    EXPECT_FALSE(filter.Drop(Event(SDL_KEYDOWN, 10))) << "no screen change yet";
    filter.ScreenChanged(5000);
    struct Case {
        Uint32 type;
        std::uint32_t stamp;
        bool dropped;
    };
    const Case cases[] = {
        {SDL_KEYDOWN, 4200, true},      {SDL_MOUSEBUTTONDOWN, 4999, true},
        {SDL_FINGERDOWN, 5000, true},   {SDL_CONTROLLERBUTTONDOWN, 4000, true},
        {SDL_KEYUP, 4200, false},       {SDL_MOUSEBUTTONUP, 4200, false},
        {SDL_MOUSEMOTION, 4200, false}, {SDL_QUIT, 4200, false},
        {SDL_KEYDOWN, 5001, false},
    };
    for (const Case& c : cases) EXPECT_EQ(filter.Drop(Event(c.type, c.stamp)), c.dropped) << c.type << "@" << c.stamp;

    // The tick count wraps after 49 days; a press just after the wrap is a new one.
    filter.ScreenChanged(0xFFFFFFF0u);
    EXPECT_TRUE(filter.Drop(Event(SDL_KEYDOWN, 0xFFFFFFE0u)));
    EXPECT_FALSE(filter.Drop(Event(SDL_KEYDOWN, 0x10u)));
}

// Through the key path: an Enter queued during the change never reaches the new screen,
// and its release leaves nothing held.
TEST(ScreenChangeFilter, ADroppedPressNeverReachesTheNewScreen) {
    Input::Reset();
    ScreenChangeFilter filter;
    filter.ScreenChanged(5000);
    Input::BeginFrame();
    for (const SDL_Event& e : {Event(SDL_KEYDOWN, 4500), Event(SDL_KEYUP, 4600), Event(SDL_KEYDOWN, 4700)})
        if (!filter.Drop(e)) Input::ProcessEvent(e, 1.f, {1280.f, 720.f});
    EXPECT_FALSE(Input::GetKeyDown(Key::Enter));
    EXPECT_FALSE(Input::GetKey(Key::Enter));
    Input::BeginFrame();
    const SDL_Event fresh = Event(SDL_KEYDOWN, 5100);
    if (!filter.Drop(fresh)) Input::ProcessEvent(fresh, 1.f, {1280.f, 720.f});
    EXPECT_TRUE(Input::GetKeyDown(Key::Enter)) << "a press after the change is the new screen's";
    Input::Reset();
}

}  // namespace
