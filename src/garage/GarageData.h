#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// What the garage adds to each truck of the catalogue (by index) and its own texts, as the
// designers wrote them in data/garage.json.
struct GarageData {
    struct Truck {
        int price = 0;
        // Bar fills, 0 to 1.
        float acceleration = 0.f, health = 0.f, topSpeed = 0.f;
    };
    std::vector<Truck> trucks;

    struct Texts {
        std::string title, go, buy, tryTruck, earnCoins, paint, done, back, home, locked, notEnoughCoins,
            acceleration, health, topSpeed;
    } texts;

    static constexpr const char* kFileName = "garage.json";
    // Absent, with an error line naming the file and the field, when the file is not valid or
    // does not list exactly truckCount trucks (the catalogue's count).
    static std::optional<GarageData> Load(const std::filesystem::path& file, const std::string& shownName,
                                          int truckCount);
    static std::optional<GarageData> LoadShipped(int truckCount);
};
