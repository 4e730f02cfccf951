/*
 * Checks the loaders for the garage texts, the daily bonus ladder and the flip cards against the
 * shipped JSON files. The first test loads them as they are and expects a silent log. The second
 * takes a fresh copy of a shipped file, breaks one field, writes it to a temporary folder and
 * expects the matching loader to refuse it with a single error line. The last covers a file cut
 * short and one that does not exist.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "data/GameData.h"
#include "data/TruckCatalogue.h"
#include "garage/GarageData.h"
#include "platform/core/LogCapture.h"
#include "rewards/DailyBonusLadder.h"
#include "rewards/FlipCardTable.h"
#include "support/TempDir.h"

using namespace engine;
using nlohmann::json;

namespace {

// json::parse throws on an empty or unreadable stream, so a missing shipped file stops the test
// here instead of passing an empty document on.
json Shipped(const char* name) {
    std::ifstream in(GameData::Path(name));
    return json::parse(in);
}

TEST(DataFiles, TheShippedFilesLoadAndFitTheCatalogue) {
    LogCapture log;
    // The ladder is checked against the number of trucks, so the catalogue is read first.
    const int trucks = TruckCatalogue::Shipped().size();
    ASSERT_TRUE(GarageData::LoadShipped());
    const auto ladder = Kestrel::DailyBonusLadder::LoadShipped(trucks);
    ASSERT_TRUE(ladder);
    EXPECT_EQ(Kestrel::WithAmount(ladder->coinsReward, 500), "Congratulations you are rewarded with 500 coins");
    const auto cards = FlipCardTable::LoadShipped();
    ASSERT_TRUE(cards);
    EXPECT_EQ(cards->faces.size(), 3u);
    EXPECT_TRUE(log.lines().empty()) << log.Dump();
}

// One edit of a shipped file each, and the start of the error line it must produce.
struct BadEdit {
    // The bare file name serves three purposes: which shipped file to copy, what to call the copy,
    // and which loader to run.
    const char* file;
    std::function<void(json&)> edit;
    const char* error;
};

TEST(DataFiles, ABadFieldIsRefusedWithTheFileAndTheFieldNamed) {
    const BadEdit edits[] = {
        {"garage.json", [](json& j) { j["texts"]["buy"] = ""; },
         "data/garage.json: texts.buy: must be a non-empty text"},
        {"garage.json", [](json& j) { j["texts"].erase("go"); }, "data/garage.json: texts.go: is required"},
        {"daily_bonus.json", [](json& j) { j["entries"][1]["type"] = "gems"; },
         "data/daily_bonus.json: entries[1].type: must be one of \"coins\", \"truck\""},
        {"daily_bonus.json", [](json& j) { j["entries"][6]["truck"] = 15; },
         "data/daily_bonus.json: entries[6].truck: must be an integer from 1 to 14"},
        {"daily_bonus.json", [](json& j) { j["entries"] = json::array(); },
         "data/daily_bonus.json: entries: must list at least 1 entry"},
        {"daily_bonus.json",
         [](json& j) {
             // The braces become the array [1, 2, 0], and the 2 at index 1 is the only part out of
             // range.
             j["entries"][0]["color"] = {1, 2, 0};
         },
         "data/daily_bonus.json: entries[0].color[1]: must be a number from 0 to 1"},
        {"flip_cards.json", [](json& j) { j["faces"][0]["coins"] = "100"; },
         "data/flip_cards.json: faces[0].coins: must be an integer"},
        {"flip_cards.json", [](json& j) { j["faces"].push_back(j["faces"][0]); },
         "data/flip_cards.json: faces: must list 1 to 3 faces"},
        {"flip_cards.json", [](json& j) { j["cards"][1].erase("delay"); },
         "data/flip_cards.json: cards[1].delay: is required"},
    };
    test::TempDir dir;
    for (const BadEdit& e : edits) {
        SCOPED_TRACE(e.error);
        json j = Shipped(e.file);
        e.edit(j);
        const auto file = dir / e.file;
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before a loader opens it.
        std::ofstream(file) << j.dump();
        // Loaders take the real path and a display name separately, so the message shows data/
        // rather than the temporary folder.
        const std::string shown = std::string("data/") + e.file;
        LogCapture log;
        // Starting from true makes a row whose file name matches no branch fail, instead of
        // passing without having loaded anything.
        bool loaded = true;
        if (std::string(e.file) == "garage.json") loaded = GarageData::Load(file, shown).has_value();
        // With 15 trucks the highest number accepted is 14, which is why the edit that sets 15 is
        // refused.
        if (std::string(e.file) == "daily_bonus.json")
            loaded = Kestrel::DailyBonusLadder::Load(file, shown, 15).has_value();
        if (std::string(e.file) == "flip_cards.json") loaded = FlipCardTable::Load(file, shown).has_value();
        EXPECT_FALSE(loaded);
        ASSERT_EQ(log.lines().size(), 1u) << log.Dump();
        EXPECT_EQ(log.Count(e.error, LogLevel::Error), 1) << log.Dump();
    }
}

TEST(DataFiles, AFileThatIsNotJsonOrIsMissingIsRefused) {
    test::TempDir dir;
    // The object is never closed, so this is a syntax error and not a missing field.
    std::ofstream(dir / "garage.json") << "{ \"texts\": ";
    LogCapture log;
    EXPECT_FALSE(GarageData::Load(dir / "garage.json", "data/garage.json"));
    EXPECT_FALSE(FlipCardTable::Load(dir / "none.json", "data/flip_cards.json"));
    EXPECT_EQ(log.Count("data/garage.json: ", LogLevel::Error), 1) << log.Dump();
    EXPECT_EQ(log.Count("data/flip_cards.json: cannot be read", LogLevel::Error), 1);
}

}  // namespace
