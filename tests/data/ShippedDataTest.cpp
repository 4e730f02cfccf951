/*
 * Loads the data that ships with the game and fails when a file breaks one of its loader's rules,
 * or a rule for the finished set, such as each mode having a level 1. GameData::Path picks the
 * folder, so these tests read whatever root is in force, while the table of faulty tips hands its
 * text straight to the parser. Loaders explain a refusal through an error string, which is printed
 * with the failure. The last test moves the root itself, through guards that end with their block.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <vector>

#include "data/GameData.h"
#include "data/LevelFile.h"
#include "data/LoadingTips.h"
#include "data/ScopedDataRoot.h"
#include "data/TruckCatalogue.h"

namespace {

namespace fs = std::filesystem;

TEST(ShippedData, EveryLevelFileValidates) {
    int levels = 0;
    for (int mode = 0; mode < 6; ++mode) {
        const fs::path folder = GameData::Path(std::string("levels/") + LevelFile::ModeFolder(mode));
        // A missing folder has to stop the test here, since the directory_iterator below would
        // throw on it.
        ASSERT_TRUE(fs::is_directory(folder)) << folder;
        for (const auto& file : fs::directory_iterator(folder)) {
            std::string error;
            auto level = LevelFile::Load(file.path().string(), mode, error);
            EXPECT_TRUE(level) << error;
            ++levels;
        }
        // Level 1 of every mode is there: the first button of each level grid opens it.
        std::string error;
        EXPECT_TRUE(LevelFile::Load(LevelFile::Path(mode, 1), mode, error)) << error;
    }
    EXPECT_GE(levels, 6);
}

TEST(ShippedData, NothingElseLivesUnderLevels) {
    std::set<std::string> folders;
    for (int mode = 0; mode < 6; ++mode) folders.insert(LevelFile::ModeFolder(mode));
    for (const auto& entry : fs::directory_iterator(GameData::Path("levels"))) {
        EXPECT_TRUE(entry.is_directory() && folders.count(entry.path().filename().string())) << entry.path();
        // A stray file such as levels/notes.txt has already failed above and can't be walked as a
        // folder.
        if (!entry.is_directory()) continue;
        for (const auto& file : fs::directory_iterator(entry.path()))
            EXPECT_EQ(file.path().extension(), ".json") << file.path();
    }
}

TEST(ShippedData, TheTruckCatalogueValidatesAndStartsWithAFreeTruck) {
    std::string error;
    auto catalogue = TruckCatalogue::Load(GameData::Path("trucks.json"), error);
    ASSERT_TRUE(catalogue) << error;
    ASSERT_GE(catalogue->size(), TruckCatalogue::kMinTrucks);
    EXPECT_EQ(catalogue->At(0).price, 0);
    std::set<std::string> names, looks;
    for (const TruckEntry& t : catalogue->trucks) {
        names.insert(t.name);
        looks.insert(t.body);
        // Only the first truck may be free. It is told apart by its address, which works because
        // the loop takes references: a copy would never have the address of front().
        if (&t != &catalogue->trucks.front()) {
            EXPECT_GT(t.price, 0) << t.name;
        }
    }
    // Sets drop duplicates, so two trucks of one name leave the count short. Bodies may repeat,
    // but six different ones must occur.
    EXPECT_EQ(names.size(), catalogue->trucks.size());
    EXPECT_EQ(looks.size(), 6u);
    EXPECT_EQ(TruckCatalogue::Shipped().size(), catalogue->size());
}

// Fifteen trucks that differ: no two share a body's measurements or a handling, and each
// costs more than the one before it in the garage.
TEST(ShippedData, EveryTruckHasItsOwnShapeAndHandlingAndThePricesRiseInGarageOrder) {
    const TruckCatalogue& catalogue = TruckCatalogue::Shipped();
    std::set<std::vector<float>> shapes, handlings;
    for (int i = 0; i < catalogue.size(); ++i) {
        const TruckEntry& t = catalogue.At(i);
        const TruckShape& s = t.shape;
        // Fifteen values make one key, compared exactly, so two trucks fall together only when all
        // of them match. A different number of lights is enough to keep them apart.
        shapes.insert({t.bodySize.x, t.bodySize.y, t.bodySize.z, t.wheelRadius, t.track, t.wheelbase, s.cab.x, s.cab.y,
                       s.cab.z, s.cabAt, s.bed.z, s.cage, static_cast<float>(s.lights), static_cast<float>(s.exhausts),
                       s.bumper});
        handlings.insert({t.mass, t.grip, t.engineTorque, t.maxspeed});
        // The first truck has none before it, and At(-1) would hand back that same truck.
        if (i > 0) {
            EXPECT_GT(t.price, catalogue.At(i - 1).price) << t.name;
        }
    }
    EXPECT_EQ(shapes.size(), static_cast<size_t>(catalogue.size()));
    EXPECT_EQ(handlings.size(), static_cast<size_t>(catalogue.size()));
}

TEST(ShippedData, TheLoadingTipsValidate) {
    std::string error;
    const auto tips = LoadingTips::Load(GameData::Path("tips.json"), error);
    EXPECT_GE(tips.size(), 5u) << error;
    EXPECT_TRUE(error.empty()) << error;
}

TEST(LoadingTips, FaultsAreRefusedWithTheirPlace) {
    const struct {
        const char* text;
        const char* expected;
    } cases[] = {{"[]", "tips.json: must be a list of at least 1 tip"},
                 {"{\"tip\": \"x\"}", "tips.json: must be a list of at least 1 tip"},
                 {"[\"ok\", 3]", "tips.json: tips[1]: must be a non-empty text"},
                 {"[\"ok\", \"\"]", "tips.json: tips[1]: must be a non-empty text"},
                 {"[\"ok\"", "tips.json: is not valid JSON"}};
    for (const auto& c : cases) {
        std::string error;
        EXPECT_TRUE(LoadingTips::Parse(c.text, "tips.json", error).empty()) << c.text;
        // Searching back from position 0 can match only at the start, so the message may go on
        // after the expected words.
        EXPECT_EQ(error.rfind(c.expected, 0), 0u) << c.text << "\n  got: " << error;
    }
    std::string error;
    EXPECT_TRUE(LoadingTips::Load("/nonexistent/tips.json", error).empty());
    EXPECT_EQ(error, "/nonexistent/tips.json: cannot be read");
}

TEST(GameData, TheRootIsTheOverrideThenTheEnvironmentThenTheSourceTree) {
    {
        ScopedDataRoot root("/tmp/somewhere");
        EXPECT_EQ(GameData::Root(), "/tmp/somewhere");
        EXPECT_EQ(GameData::Path("trucks.json"), "/tmp/somewhere/trucks.json");
    }
    {
        ScopedEnvVar env("KT_DATA_DIR", "/opt/kt-data");
        EXPECT_EQ(GameData::Root(), "/opt/kt-data");
    }
    {
        // Unsetting the variable keeps a KT_DATA_DIR from the caller's shell out of the result.
        // The guard sets it again afterwards.
        ScopedEnvVar env("KT_DATA_DIR", nullptr);
        // Tests run from the build tree, where no installed data sits beside the program.
        EXPECT_EQ(GameData::Root(), std::string(KT_SOURCE_DIR) + "/data");
    }
}

}  // namespace
