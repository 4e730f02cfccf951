#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

#include "platform/render/DrawList2D.h"
#include "platform/services/AdsSdkTypes.h"

namespace engine {

class Engine;
struct AppOptions;

// The device services a game expects around its scenes: the save store, analytics and
// pending notifications in the data directory, the sound output, and the simulated ads
// (their screen, their taps and their overlay above the interface). Made once by the app,
// headless and windowed alike; whatever it installed is taken down with it.
class AppServices {
public:
    AppServices() = default;
    ~AppServices();
    AppServices(const AppServices&) = delete;
    AppServices& operator=(const AppServices&) = delete;

    // Before the engine: prepares the data directory and installs the file-backed stores,
    // and notes how the ads are to be drawn.
    // Without a usable directory the game runs on in-memory stores (logged); false then.
    bool InstallStores(const AppOptions& options);
    // Once the engine exists: opens the sound output (the null device headless) and puts
    // the ads overlay above the interface.
    void Attach(Engine& engine, bool headless);
    // Every frame before the engine ticks: the screen the ads lay out on, and this frame's
    // tap. True when the ads took the tap (the interface should not see it).
    bool BeginFrame(int width, int height, float dpi);
    // Takes the overlay and the audio device down while the engine still exists.
    void Detach();

    const std::optional<std::filesystem::path>& dataDirectory() const { return dataDir_; }
    // Whether a full-screen ad covers the game this frame.
    bool adShowing() const;

private:
    // Lays one of the ads' texts out in the interface font.
    void PaintCaption(const AdCaption& caption);

    Engine* engine_ = nullptr;
    std::optional<std::filesystem::path> dataDir_;
    bool installed_ = false;
    bool adsPreview_ = false;
    std::uint64_t overlayId_ = 0;
    DrawList2D adsList_;
    std::vector<AdCaption> captions_;
};

}  // namespace engine
