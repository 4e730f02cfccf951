#pragma once

namespace engine {

// The drawable's size and density. The app sets it whenever the drawable changes (tests set
// it by hand); cameras, the interface and the services read it.
class Screen {
public:
    static int width() { return width_; }
    static int height() { return height_; }
    static float dpi() { return dpi_; }
    // Sizes below one pixel become one; a density of zero or less becomes 96.
    static void Set(int width, int height, float dpi) {
        width_ = width > 0 ? width : 1;
        height_ = height > 0 ? height : 1;
        dpi_ = dpi > 0.f ? dpi : 96.f;
    }

private:
    static inline int width_ = 1280;
    static inline int height_ = 720;
    static inline float dpi_ = 96.f;
};

}  // namespace engine
