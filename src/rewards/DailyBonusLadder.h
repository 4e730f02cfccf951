#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/MathTypes.h"

namespace Kestrel {

enum class BonusType { Coins = 0, Truck = 1 };

// The daily ladder as the designers wrote it in data/daily_bonus.json.
struct DailyBonusLadder {
    struct Entry {
        BonusType type = BonusType::Coins;
        // Coins paid, or the truck's index.
        int integer = 0;
        // What a truck entry pays instead when the truck is already owned.
        int coinValue = 0;
        engine::Vector4 color{1.f};
    };
    std::vector<Entry> entries;
    std::string title;
    // Reward sentences; "{amount}" stands for the coins.
    std::string coinsReward;
    std::string truckReward;
    std::string ownedTruckReward;

    static constexpr const char* kFileName = "daily_bonus.json";
    // Absent, with an error line naming the file and the field, when the file is not valid.
    // truckCount bounds the truck entries (0: not checked).
    static std::optional<DailyBonusLadder> Load(const std::filesystem::path& file, const std::string& shownName,
                                                int truckCount);
    static std::optional<DailyBonusLadder> LoadShipped(int truckCount);
};

// The text with every "{amount}" replaced.
std::string WithAmount(std::string text, int amount);

}  // namespace Kestrel
