#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/app/CommandLine.h"

namespace engine {

class AppServices;
class Engine;

// The program: parses the command line, makes the engine, opens the window (or not,
// headless), and runs the frame loop. The loop is the only code that reads the wall clock.
// Exit codes: 0 done, 1 the environment cannot run it (no display, no GL, no font, a
// screenshot that cannot be written), 2 a bad command line.
class App {
public:
    // `registerScenes` runs once the engine exists; `defaultScene` opens without --scene.
    static int Run(int argc, char** argv, const std::function<void()>& registerScenes, const std::string& defaultScene);
    static int Run(const std::vector<std::string>& args, const std::function<void()>& registerScenes,
                   const std::string& defaultScene);

    // The options of the running program (defaults outside Run).
    static const AppOptions& options() { return options_; }
    // The interface font; the app refuses to open a window without it.
    static std::string fontPath();
    // Leaves the loop after the current frame.
    static void RequestQuit() { quit_ = true; }
    static bool quitRequested() { return quit_; }

    // Longest frame the engine is given: a stall (a debugger, a dragged window) would
    // otherwise throw the physics forward.
    static constexpr float kMaxFrameSeconds = 0.1f;
    static constexpr float kFixedFrameSeconds = 1.f / 60.f;

private:
    static int RunHeadless(AppServices& services);
    static int RunWindowed(AppServices& services);
    // Leaving was asked for: by the game, by the device layer or by a signal.
    static bool ShouldQuit();
    // Makes the scenes known and opens the first one; false (logged) when it is unknown.
    static bool OpenFirstScene(Engine& engine);
    static inline AppOptions options_;
    static inline std::function<void()> registerScenes_;
    static inline bool quit_ = false;
};

}  // namespace engine
