#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

// How much the 3D scene may cost a frame. A software rasteriser (Mesa's llvmpipe, softpipe,
// swrast) fills every pixel on the CPU, so on such a driver the scene is drawn at a lower
// resolution and scaled up, and without shadows; the HUD is always drawn at full resolution.
// The player's setting asks for a tier, the command line's --quality overrides it, and
// "auto" picks by the driver.
class RenderQuality {
public:
    enum class Tier { Auto, Low, Medium, High };

    struct Budget {
        // Fraction of the screen's width and height the 3D scene is drawn at.
        float sceneScale = 1.f;
        bool shadows = true;
        // Upper bound on the shadow map's size (the quality level may ask for less).
        int maxShadowResolution = 4096;
    };

    // "auto", "low", "medium", "high"; false for anything else.
    static bool Parse(std::string_view name, Tier& out);
    static const char* Name(Tier tier);
    // Whether a GL_RENDERER string names one of Mesa's software rasterisers.
    static bool IsSoftwareRenderer(std::string_view glRenderer);
    // The tier in force: the one asked for, or for Auto the one the driver suits.
    static Tier Resolve(Tier asked, bool softwareRenderer);
    static Budget BudgetFor(Tier tier);

    // The player's setting and the command line's override; the override wins.
    static void Prefer(Tier tier) { preferred_ = tier; }
    static void Override(std::optional<Tier> tier) { override_ = tier; }
    static Tier asked() { return override_.value_or(preferred_); }

private:
    static inline Tier preferred_ = Tier::Auto;
    static inline std::optional<Tier> override_;
};

}  // namespace engine
