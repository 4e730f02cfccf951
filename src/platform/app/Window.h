#pragma once

#include <string>

struct SDL_Window;

namespace engine {

class StartupTimer;

// An SDL window with an OpenGL 3.3 core context, or with `gles` an OpenGL ES 3.0 one (what a
// phone has); resizable, high-DPI aware.
class Window {
public:
    enum class Failure { None, NoDisplay, NoContext };

    Window() = default;
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // False with `error` and `failure` set when there is no display or no usable context.
    // `startup`, when given, is told when each step of the opening ends.
    bool Open(const std::string& title, int width, int height, bool fullscreen, bool vsync, std::string& error,
              Failure& failure, StartupTimer* startup = nullptr, bool gles = false);
    void Close();
    bool isOpen() const { return window_ != nullptr; }
    void Swap();
    void ToggleFullscreen();
    // A window keeps a landscape shape, at least 4:3 as a phone game locks its orientation:
    // a taller one keeps its width and loses height. Fullscreen takes the screen as it is.
    void KeepLandscape();
    static void LandscapeSize(int& width, int& height);
    bool fullscreen() const { return fullscreen_; }
    // Size of the framebuffer in pixels.
    int drawableWidth() const;
    int drawableHeight() const;
    // Drawable pixels per window point (2 on a typical high-DPI screen).
    float pixelScale() const;
    float dpi() const;
    SDL_Window* sdl() const { return window_; }

private:
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool fullscreen_ = false;
    bool initedSdl_ = false;
};

}  // namespace engine
