#pragma once

#include <string_view>

namespace engine {

// What the game may ask about the machine it runs on. The app fills in the screen; memory
// is detected once, unless a command-line or test override says otherwise.
class Device {
public:
    // Installed memory in megabytes (the override when one is set).
    static int systemMemorySize();
    // Forces the reported memory; 0 or less goes back to the detected value.
    static void systemMemoryOverride(int megabytes);
    static int screenWidth() { return screenWidth_; }
    static int screenHeight() { return screenHeight_; }
    static float dpi() { return dpi_; }
    // Set by the app whenever the drawable size changes (and by tests).
    static void SetScreen(int width, int height, float dpi);

    // MemTotal of a /proc/meminfo text, in megabytes; 0 when it is not there.
    static int ParseMemInfo(std::string_view text);
    // /proc/meminfo, else SDL's figure, else 0.
    static int DetectSystemMemory();

private:
    static inline int override_ = 0;
    static inline int detected_ = -1;
    static inline int screenWidth_ = 1280;
    static inline int screenHeight_ = 720;
    static inline float dpi_ = 96.f;
};

}  // namespace engine
