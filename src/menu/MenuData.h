#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/MathTypes.h"

// The designer's words for the main menu: titles, mode names, messages, links and the
// promoted games, read from data/menu.json. Every field has a default; a bad file or field
// is reported with one log line naming the file and the field, and its default is kept.
struct MenuData {
    struct Mode {
        std::string name;
        std::string blurb;
    };
    struct Promotion {
        std::string name;
        std::string link;
        std::string analytics;
        engine::Vector4 color{0.2f, 0.5f, 0.9f, 1.f};
    };

    std::string title = "KESTREL TRUCKS";
    std::string tagline = "MONSTER TRUCK MAYHEM";
    std::array<Mode, 6> modes{{{"ARENA DERBY", "Ram every truck out"},
                               {"DEADLY WHIRLPOOL", "Three trucks, one vortex"},
                               {"DEATH RACE", "One on one, no brakes"},
                               {"STUNT RACE", "Beat the clock"},
                               {"MUD RACE", "Plough through the mud"},
                               {"FREE STYLE", "Flips, jumps and air time"}}};
    std::string lockedMessage = "Play more levels to open this mode";
    std::string deathRaceMessage = "Open arena level 5 to unlock the death race";
    std::string stuntRaceMessage = "Open 9 levels across the modes to unlock the stunt race";
    std::string freeStyleMessage = "Open 12 levels across the modes to unlock free style";
    std::string timeUnlockedMessage = "A new mode is open!";
    std::string exitQuestion = "Leave the arena already?";
    std::string consentText =
        "We show ads to keep the game free. May our ad partner use your data to show ads that suit you?";
    std::string rateQuestion = "Enjoying Kestrel Trucks? Rate us!";
    std::string moreGamesUrl;
    std::string socialUrl;
    std::string privacyPolicyUrl = "https://www.kestreltrucks.com/privacy";
    std::string termsUrl = "https://www.kestreltrucks.com/terms";
    std::vector<Promotion> promotions;

    // The shipped file, data/menu.json.
    static std::string DefaultPath();
    // Never fails: a missing or broken file gives the defaults (logged).
    static MenuData Load(const std::string& path);
    static MenuData Parse(std::string_view text, const std::string& fileName);
};
