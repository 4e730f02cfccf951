#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Plain data shared by the simulated ads SDK and its callers.

// Where a banner is anchored on the screen.
enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center, Custom };

// A banner size in density-independent units; a smart banner spans the screen width and
// takes its height from the screen height.
struct AdSize {
    int width = 320;
    int height = 50;
    bool smart = false;

    static AdSize Banner() { return {320, 50, false}; }
    static AdSize MediumRectangle() { return {300, 250, false}; }
    static AdSize IABBanner() { return {468, 60, false}; }
    static AdSize Leaderboard() { return {728, 90, false}; }
    static AdSize SmartBanner() { return {0, 0, true}; }
    bool operator==(const AdSize&) const = default;
};

// Everything an ad load is asked with. Kept on the ad so what was sent can be inspected.
struct AdRequest {
    std::vector<std::string> testDevices;
    std::vector<std::string> keywords;
    std::optional<bool> tagForChildDirectedTreatment;
    std::map<std::string, std::string, std::less<>> extras;

    // The value of an extra, or absent.
    std::optional<std::string> Extra(std::string_view key) const {
        auto it = extras.find(key);
        if (it == extras.end()) return std::nullopt;
        return it->second;
    }
};

// Settings applied to every request the SDK sends.
struct AdRequestConfiguration {
    std::optional<bool> tagForChildDirectedTreatment;  // absent: left unspecified
    std::vector<std::string> testDeviceIds;
};

struct AdError {
    int code = 0;
    std::string message;
};

struct AdReward {
    std::string type = "coins";
    double amount = 1.0;
};

// The screen the SDK lays banners out on.
struct AdScreen {
    int widthPixels = 1280;
    int heightPixels = 720;
    float dpi = 160.0f;
};

// A rectangle in pixels from the top-left corner of the screen.
struct AdRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const AdRect&) const = default;
};

// A text the ads draw, for a painter with a font: in a rectangle, centred on both axes.
struct AdCaption {
    AdRect rect;
    std::string text;
    float fontSize = 16.0f;
    float color[4] = {1.0f, 1.0f, 1.0f, 1.0f};
};

}  // namespace engine
