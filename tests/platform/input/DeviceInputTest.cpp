/*
 * Checks how system memory and screen values are read, and how raw key, pointer, stick and SDL
 * finger input turns into per-frame state. Device and Input are used through static calls, so what
 * one test sets is still there for the next. For that reason the input tests call Reset at both
 * ends and the device test undoes its override. BeginFrame marks the frame boundary that ends
 * one-frame states.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/input/Input.h"
#include "platform/services/Device.h"

using namespace engine;

namespace {

TEST(DeviceTest, ReadsMemTotalFromMeminfo) {
    // The kB figure is divided by 1024: 2097152 / 1024 = 2048. The line may stand anywhere in the
    // text, and absent, non-numeric or negative values give 0.
    EXPECT_EQ(Device::ParseMemInfo("MemTotal:        2097152 kB\nMemFree: 100 kB\n"), 2048);
    EXPECT_EQ(Device::ParseMemInfo("Cached: 5 kB\nMemTotal: 1572864 kB\n"), 1536);
    EXPECT_EQ(Device::ParseMemInfo(""), 0);
    EXPECT_EQ(Device::ParseMemInfo("MemTotal: lots"), 0);
    EXPECT_EQ(Device::ParseMemInfo("MemTotal: -5 kB"), 0);
}

TEST(DeviceTest, OverrideWinsUntilCleared) {
    const int detected = Device::systemMemorySize();
    EXPECT_GT(detected, 0);
    Device::systemMemoryOverride(1536);
    EXPECT_EQ(Device::systemMemorySize(), 1536);
    // Zero means no override, so the detected size must come back.
    Device::systemMemoryOverride(0);
    EXPECT_EQ(Device::systemMemorySize(), detected);
    // Zero and negative sizes must not get through, since code that divides by width or dpi relies
    // on positive values.
    Device::SetScreen(0, -3, 0.f);
    EXPECT_GE(Device::screenWidth(), 1);
    EXPECT_GT(Device::dpi(), 0.f);
    Device::SetScreen(1280, 720, 96.f);
}

TEST(InputTest, PressedAndReleasedLastOneFrame) {
    Input::Reset();
    Input::SetKey(Key::Space, true);
    EXPECT_TRUE(Input::GetKey(Key::Space));
    EXPECT_TRUE(Input::GetKeyDown(Key::Space));
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetKey(Key::Space));
    EXPECT_FALSE(Input::GetKeyDown(Key::Space));
    Input::SetKey(Key::Space, true);  // still held: no second press
    EXPECT_FALSE(Input::GetKeyDown(Key::Space));
    Input::SetKey(Key::Space, false);
    EXPECT_TRUE(Input::GetKeyUp(Key::Space));
    EXPECT_FALSE(Input::GetKey(Key::Space));

    // Escape doubles as the back button and lasts one frame like other presses.
    Input::SetKey(Key::Escape, true);
    EXPECT_TRUE(Input::backPressed());
    Input::BeginFrame();
    EXPECT_FALSE(Input::backPressed());

    Input::SetPointer({100.f, 50.f});
    Input::SetPointerButton(true);
    EXPECT_TRUE(Input::pointerDown());
    Input::BeginFrame();
    Input::SetPointerButton(false);
    EXPECT_TRUE(Input::pointerUp());
    EXPECT_EQ(Input::pointerPosition(), Vector2(100.f, 50.f));
    Input::Reset();
}

TEST(InputTest, AxesCombineKeysAndStick) {
    Input::Reset();
    Input::SetKey(Key::A, true);
    EXPECT_FLOAT_EQ(Input::horizontal(), -1.f);
    // A gives -1 and Right gives +1, so the two cancel to 0.
    Input::SetKey(Key::Right, true);
    EXPECT_FLOAT_EQ(Input::horizontal(), 0.f);
    Input::Reset();
    // The stick's -2 is clamped to -1, while 0.4 is in range and passes unchanged.
    Input::SetStick(0.4f, -2.f);
    EXPECT_FLOAT_EQ(Input::horizontal(), 0.4f);
    EXPECT_FLOAT_EQ(Input::vertical(), -1.f);
    Input::Reset();
}

}  // namespace

TEST(InputTest, EachFingerIsItsOwnPointerAndEveryEventOfTheFrameIsKept) {
    Input::Reset();
    auto finger = [](Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 3;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    };
    // SDL finger coordinates run from 0 to 1, so (0.9, 0.8) on this drawable becomes (900, 400).
    const Vector2 drawable{1000.f, 500.f};
    Input::ProcessEvent(finger(SDL_FINGERDOWN, 70, 0.1f, 0.8f), 1.f, drawable);
    Input::ProcessEvent(finger(SDL_FINGERDOWN, 71, 0.9f, 0.8f), 1.f, drawable);
    Input::ProcessEvent(finger(SDL_FINGERUP, 70, 0.1f, 0.8f), 1.f, drawable);
    // Finger 70 has been lifted, so finger 72 takes pointer id 1 while finger 71 keeps id 2.
    Input::ProcessEvent(finger(SDL_FINGERDOWN, 72, 0.5f, 0.5f), 1.f, drawable);
    const auto& events = Input::pointerEvents();
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0].pointerId, 1);
    EXPECT_EQ(events[1].pointerId, 2);
    EXPECT_EQ(events[2].kind, PointerEvent::Kind::Up);
    EXPECT_EQ(events[2].pointerId, 1);
    EXPECT_EQ(events[3].pointerId, 1) << "a lifted finger's id is free again";
    EXPECT_EQ(events[1].position, Vector2(900.f, 400.f));
    EXPECT_TRUE(Input::pointerHeld());
    Input::BeginFrame();
    EXPECT_TRUE(Input::pointerEvents().empty());
    Input::Reset();
}
