#pragma once

#include <string_view>

#include "platform/input/Screen.h"

namespace engine {

// What the game may ask about the machine it runs on. The app fills in the screen; memory
// is detected once, unless a command-line or test override says otherwise.
class Device {
public:
    // Installed memory in megabytes (the override when one is set).
    static int systemMemorySize();
    // Forces the reported memory; 0 or less goes back to the detected value.
    static void systemMemoryOverride(int megabytes);
    // The screen's metrics (they live in Screen, which layers below the services).
    static int screenWidth() { return Screen::width(); }
    static int screenHeight() { return Screen::height(); }
    static float dpi() { return Screen::dpi(); }
    static void SetScreen(int width, int height, float dpi) { Screen::Set(width, height, dpi); }

    // MemTotal of a /proc/meminfo text, in megabytes; 0 when it is not there.
    static int ParseMemInfo(std::string_view text);
    // /proc/meminfo, else SDL's figure, else 0.
    static int DetectSystemMemory();

private:
    static inline int override_ = 0;
    static inline int detected_ = -1;
};

}  // namespace engine
