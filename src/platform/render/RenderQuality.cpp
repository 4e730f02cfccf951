/*
 * Turns tier names and the driver's renderer string into a quality tier, and a tier into its scene
 * budget. The methods here keep no state; Parse and Name share one table, whose order must match
 * the Tier enum because both convert by index.
 */
#include "platform/render/RenderQuality.h"

namespace engine {

namespace {
constexpr const char* kNames[] = {"auto", "low", "medium", "high"};
}  // namespace

bool RenderQuality::Parse(std::string_view name, Tier& out) {
    for (int i = 0; i < 4; ++i)
        if (name == kNames[i]) {
            out = static_cast<Tier>(i);
            return true;
        }
    return false;
}

const char* RenderQuality::Name(Tier tier) { return kNames[static_cast<int>(tier)]; }

bool RenderQuality::IsSoftwareRenderer(std::string_view glRenderer) {
    for (std::string_view name : {"llvmpipe", "softpipe", "swrast"})
        if (glRenderer.find(name) != std::string_view::npos) return true;
    return false;
}

RenderQuality::Tier RenderQuality::Resolve(Tier asked, bool softwareRenderer) {
    if (asked != Tier::Auto) return asked;
    return softwareRenderer ? Tier::Low : Tier::High;
}

RenderQuality::Budget RenderQuality::BudgetFor(Tier tier) {
    switch (tier) {
        case Tier::Low: return {0.5f, false, 0};
        case Tier::Medium: return {0.75f, true, 1024};
        case Tier::Auto:
        case Tier::High: break;
    }
    // Auto and High take the struct's defaults: full scale, shadows on, maps up to 4096.
    return {};
}

}  // namespace engine
