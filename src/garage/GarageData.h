#pragma once

#include <filesystem>
#include <optional>
#include <string>

// The garage's own texts, as the designers wrote them in data/garage.json. Prices and the
// statistics bars come with the truck catalogue.
struct GarageData {
    struct Texts {
        std::string title, go, buy, tryTruck, earnCoins, paint, done, back, home, locked, notEnoughCoins, bought,
            acceleration, health, topSpeed;
    } texts;

    static constexpr const char* kFileName = "garage.json";
    // Absent, with an error line naming the file and the field, when the file is not valid.
    static std::optional<GarageData> Load(const std::filesystem::path& file, const std::string& shownName);
    static std::optional<GarageData> LoadShipped();
};
