#include <cstddef>
#include <cstdint>
#include <string>

#include "data/TruckCatalogue.h"

// A catalogue that loads is one the game can index and divide by.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto catalogue = TruckCatalogue::Parse(text, "fuzz.json", error);
    if (!catalogue) {
        if (error.rfind("fuzz.json: ", 0) != 0) __builtin_trap();
        return 0;
    }
    if (catalogue->size() < TruckCatalogue::kMinTrucks) __builtin_trap();
    for (const TruckEntry& t : catalogue->trucks)
        if (!(t.health > 0.f) || !(t.mass > 0.f)) __builtin_trap();
    return 0;
}
