/*
 * Opens an SDL window with an OpenGL context in stages: video driver, window, context, then a
 * check of what the driver really gave. Once SDL is up, a failing stage calls Close, which
 * releases only what exists and so also serves the destructor. Sizes come in two units, window
 * points for SDL's window calls and pixels for the drawable, and pixelScale is the ratio between
 * them.
 */
#include "platform/app/Window.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include "platform/app/StartupTimer.h"

namespace engine {

Window::~Window() { Close(); }

bool Window::Open(const std::string& title, int width, int height, bool fullscreen, bool vsync, std::string& error,
                  Failure& failure, StartupTimer* startup, bool gles) {
    failure = Failure::None;
    // SDL would otherwise fall back to an offscreen or framebuffer driver and "succeed"
    // with nothing on screen. An explicit SDL_VIDEODRIVER is taken at its word.
    const char* driver = SDL_getenv("SDL_VIDEODRIVER");
    const char* x11 = SDL_getenv("DISPLAY");
    const char* wayland = SDL_getenv("WAYLAND_DISPLAY");
    // A variable that is set but empty counts as unset.
    if ((!driver || !*driver) && (!x11 || !*x11) && (!wayland || !*wayland)) {
        error =
            "no display available (DISPLAY and WAYLAND_DISPLAY are unset); run with --headless, or under xvfb-run -a";
        failure = Failure::NoDisplay;
        return false;
    }
    // A DISPLAY naming no server makes SDL fall back to its off-screen driver: as good as
    // no display at all. A server that is only just starting (xvfb-run on a busy machine)
    // gets a few more tries first.
    const bool explicitDriver = driver && *driver;
    bool opened = false;
    // Waits only between tries, so five failures add at most 800 ms of delay.
    for (int attempt = 0; attempt < 5 && !opened; ++attempt) {
        if (attempt > 0) SDL_Delay(200);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER) != 0) {
            error =
                std::string("no display available (") + SDL_GetError() + "); run with --headless, or under xvfb-run -a";
            continue;
        }
        const std::string chosen = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
        // A driver named by the user is accepted even if it is "offscreen" or "dummy".
        opened = explicitDriver || !(chosen.empty() || chosen == "offscreen" || chosen == "dummy");
        if (opened) break;
        // SDL counts subsystem starts, so without this the next try would keep the driver already
        // chosen instead of looking for the display again.
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER);
        error = std::string("no display available (") + (x11 && *x11 ? "DISPLAY=" + std::string(x11) : "the display") +
                " cannot be opened); run with --headless, or under xvfb-run -a";
    }
    if (!opened) {
        failure = Failure::NoDisplay;
        return false;
    }
    // An earlier try may have left its message behind.
    error.clear();
    // From here on Close owes SDL the matching quit.
    initedSdl_ = true;
    if (startup) startup->Mark("video init");
    // SDL reads these attributes when it creates the window and the context, so they have to be
    // set before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, gles ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    LandscapeSize(width, height);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (!window_) {
        // The SDL error is copied before Close, whose own SDL calls could replace it.
        error = std::string("cannot open a window: ") + SDL_GetError();
        failure = Failure::NoContext;
        Close();
        return false;
    }
    fullscreen_ = fullscreen;
    SDL_SetWindowMinimumSize(window_, 320, 240);
    if (startup) startup->Mark("window");
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        error = std::string(gles ? "cannot create an OpenGL ES 3.0 context: "
                                 : "cannot create an OpenGL 3.3 core context: ") +
                SDL_GetError();
        failure = Failure::NoContext;
        Close();
        return false;
    }
    // epoxy gives the version as major * 10 + minor, so 3.3 is 33, and needs the context that SDL
    // has just made current. The second test refuses the wrong kind: with `gles`, a desktop 4.6
    // context passes the number but not the kind.
    if (epoxy_gl_version() < (gles ? 30 : 33) || epoxy_is_desktop_gl() == gles) {
        error = std::string(gles ? "OpenGL ES 3.0" : "OpenGL 3.3") + " is needed, the driver offers " +
                (epoxy_is_desktop_gl() ? "OpenGL " : "OpenGL ES ") + std::to_string(epoxy_gl_version() / 10) + "." +
                std::to_string(epoxy_gl_version() % 10);
        failure = Failure::NoContext;
        Close();
        return false;
    }
    SDL_GL_SetSwapInterval(vsync ? 1 : 0);
    if (startup) startup->Mark("GL context");
    return true;
}

// Goes in reverse order of creation, as the context depends on the window and both on the video
// subsystem. Each member is reset, so a repeated call does nothing.
void Window::Close() {
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    context_ = nullptr;
    if (window_) SDL_DestroyWindow(window_);
    window_ = nullptr;
    if (initedSdl_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER);
    initedSdl_ = false;
}

void Window::Swap() {
    if (window_) SDL_GL_SwapWindow(window_);
}

void Window::ToggleFullscreen() {
    if (!window_) return;
    fullscreen_ = !fullscreen_;
    SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

void Window::LandscapeSize(int& width, int& height) {
    if (width <= 0 || height <= 0) return;
    // Compares width / height with 4 / 3 without dividing, in 64 bits so the products cannot
    // overflow. 600x800 gives 1800 < 3200 and becomes 600x450; 800x600 gives 2400 on both sides
    // and stays.
    if (static_cast<long long>(width) * 3 < static_cast<long long>(height) * 4) height = width * 3 / 4;
}

void Window::KeepLandscape() {
    if (!window_ || fullscreen_) return;
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    int fixedW = w, fixedH = h;
    LandscapeSize(fixedW, fixedH);
    // A corrected size passes the test next time, so calling this again after the resize changes
    // nothing.
    if (fixedH != h) SDL_SetWindowSize(window_, fixedW, fixedH);
}

int Window::drawableWidth() const {
    int w = 0, h = 0;
    if (window_) SDL_GL_GetDrawableSize(window_, &w, &h);
    return w;
}

int Window::drawableHeight() const {
    int w = 0, h = 0;
    if (window_) SDL_GL_GetDrawableSize(window_, &w, &h);
    return h;
}

float Window::pixelScale() const {
    if (!window_) return 1.f;
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    // 2560 drawable pixels across 1280 points give 2.
    return w > 0 ? static_cast<float>(drawableWidth()) / static_cast<float>(w) : 1.f;
}

float Window::dpi() const {
    float ddpi = 0.f;
    if (window_ && SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(window_), &ddpi, nullptr, nullptr) == 0 && ddpi > 0.f)
        return ddpi;
    // Without a usable reading from the display, 96 per unit of scale is assumed: 192 at scale 2,
    // and 96 with no window.
    return 96.f * pixelScale();
}

}  // namespace engine
