#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/render/RenderQuality.h"

namespace engine {

// What the program was asked to do on its command line.
struct AppOptions {
    bool headless = false;
    bool help = false;
    std::string dataDir;
    std::string scene;
    std::optional<std::uint32_t> seed;
    int width = 1280;
    int height = 720;
    // Overrides the detected memory (MB) for the quality tier.
    std::optional<int> deviceMemory;
    // Overrides the player's setting of what the 3D scene may cost (unset = the setting).
    std::optional<RenderQuality::Tier> quality;
    std::string screenshot;
    // Seconds of real (unscaled) time to run before the screenshot (or before leaving,
    // headless), so a paused game can be photographed; < 0 = not set.
    float after = -1.f;
    // Headless: frames to run before leaving; < 0 = until asked to quit.
    int frames = -1;
    // Simulated presses and taps (InputScript form); empty = none.
    std::string input;
    bool fullscreen = false;
    // Window: an OpenGL ES 3.0 context instead of desktop OpenGL 3.3.
    bool gles = false;
    // Draws the ads' banner and interstitial placements as labelled frames.
    bool adsPreview = false;
    bool vsync = true;
    // Window: step every frame by the fixed headless frame, not the measured one, so a
    // run can be repeated frame for frame.
    bool fixedStep = false;
    // The lowest level of log line written; unset = the log's own default (info).
    std::optional<LogLevel> logLevel;
};

class CommandLine {
public:
    // Parses argv[1..]; false with `error` set on an unknown option or a bad value.
    static bool Parse(const std::vector<std::string>& args, AppOptions& out, std::string& error);
    static std::string Usage(const std::string& program);
};

}  // namespace engine
