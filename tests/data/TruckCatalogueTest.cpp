/*
 * Tests the truck catalogue's parser on JSON built in memory, so the results don't depend on the
 * data that ships. ValidCatalogue gives a document that passes; the tests read it back, add a
 * shape or break one thing, always dumping it to text for Parse. A good document gives a
 * catalogue, a bad one gives nothing but an error naming the file and the field. The last test
 * covers lookups by index after loading.
 */
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>

#include "data/TruckCatalogue.h"
#include "platform/core/LogCapture.h"

namespace {

using Json = nlohmann::json;

// Parse is given the text itself, so this name serves as the start of its messages.
constexpr const char* kFile = "data/trucks.json";

Json ValidCatalogue() {
    Json trucks = Json::array();
    // Exactly the smallest number of trucks allowed, so taking one away is already a fault. Truck
    // 3, for example, is a van of mass 1500 + 300 = 1800 and price 3000, and truck 0 costs 0, as
    // the first one must.
    for (int i = 0; i < TruckCatalogue::kMinTrucks; ++i)
        trucks.push_back({{"name", "T" + std::to_string(i)},
                          {"body", i % 2 ? "van" : "pickup"},
                          {"paint", {0.5, 0.5, 0.5}},
                          {"mass", 1500 + 100 * i},
                          {"engineTorque", 7000},
                          {"maxspeed", 120},
                          {"grip", 1.0},
                          {"health", 100},
                          {"price", i * 1000},
                          {"acceleration", 0.5},
                          {"healthStat", 0.5},
                          {"topSpeed", 0.5}});
    return {{"trucks", trucks}};
}

TEST(TruckCatalogue, AValidCatalogueLoadsInOrder) {
    std::string error;
    auto catalogue = TruckCatalogue::Parse(ValidCatalogue().dump(), kFile, error);
    ASSERT_TRUE(catalogue) << error;
    ASSERT_EQ(catalogue->size(), TruckCatalogue::kMinTrucks);
    EXPECT_EQ(catalogue->At(3).name, "T3");
    EXPECT_EQ(catalogue->At(3).body, "van");
    EXPECT_FLOAT_EQ(catalogue->At(3).mass, 1800.f);
    // Fields left out keep their defaults.
    EXPECT_FLOAT_EQ(catalogue->At(3).wheelRadius, TruckEntry{}.wheelRadius);
    EXPECT_EQ(catalogue->At(3).shape.lights, TruckShape{}.lights);
}

TEST(TruckCatalogue, AShapeIsReadPartByPart) {
    Json j = ValidCatalogue();
    j["trucks"][2]["shape"] = {
        {"cab", {1.8, 0.6, 2.0}}, {"cabAt", -0.3}, {"bed", {2.0, 0.5, 1.7}}, {"cage", 1.1}, {"lights", 6},
        {"exhausts", 4},          {"bumper", 0.55}};
    std::string error;
    auto catalogue = TruckCatalogue::Parse(j.dump(), kFile, error);
    ASSERT_TRUE(catalogue) << error;
    const TruckShape& s = catalogue->At(2).shape;
    // Lists of three numbers are read in the order x, y, z, so cab.z is the third number, 2.0, and
    // bed.y the second, 0.5.
    EXPECT_FLOAT_EQ(s.cab.z, 2.f);
    EXPECT_FLOAT_EQ(s.cabAt, -0.3f);
    EXPECT_FLOAT_EQ(s.bed.y, 0.5f);
    EXPECT_FLOAT_EQ(s.cage, 1.1f);
    EXPECT_EQ(s.lights, 6);
    EXPECT_EQ(s.exhausts, 4);
    EXPECT_FLOAT_EQ(s.bumper, 0.55f);
}

// Each row breaks one thing in an otherwise valid document, so the message can come from that
// fault alone. Field names are matched by case: maxSpeed is refused though maxspeed is still
// there. Places count from 0, so cab[1] is the middle number of the cab.
TEST(TruckCatalogue, EveryFaultIsRefusedWithItsField) {
    const struct {
        const char* what;
        std::function<void(Json&)> breakIt;
        const char* expected;
    } cases[] = {
        {"fourteen trucks", [](Json& j) { j["trucks"].erase(14); }, "trucks: must have at least 15 entries"},
        {"zero health", [](Json& j) { j["trucks"][4]["health"] = 0; }, "trucks[4].health: must be a number above 0"},
        {"negative mass", [](Json& j) { j["trucks"][2]["mass"] = -5; }, "trucks[2].mass: must be a number above 0"},
        {"missing mass", [](Json& j) { j["trucks"][2].erase("mass"); }, "trucks[2].mass: is required"},
        {"stat above 1", [](Json& j) { j["trucks"][7]["topSpeed"] = 1.5; },
         "trucks[7].topSpeed: must be a number from 0 to 1"},
        {"negative price", [](Json& j) { j["trucks"][9]["price"] = -1; }, "trucks[9].price:"},
        {"a price for the free truck", [](Json& j) { j["trucks"][0]["price"] = 100; }, "trucks[0].price: must be 0"},
        {"unknown body", [](Json& j) { j["trucks"][1]["body"] = "tank"; }, "trucks[1].body: must be one of"},
        {"misspelt field", [](Json& j) { j["trucks"][1]["maxSpeed"] = 100; },
         "trucks[1].maxSpeed: is not a known field"},
        {"unknown top-level key", [](Json& j) { j["truck"] = Json::array(); }, "truck: is not a known field"},
        {"no list", [](Json& j) { j["trucks"] = 3; }, "trucks: must be a list"},
        {"truck not an object", [](Json& j) { j["trucks"][5] = "big"; }, "trucks[5]: must be an object"},
        {"zero wheel radius", [](Json& j) { j["trucks"][5]["wheelRadius"] = 0; }, "trucks[5].wheelRadius:"},
        {"too many lights",
         [](Json& j) {
             j["trucks"][6]["shape"] = {{"lights", 12}};
         },
         "trucks[6].shape.lights:"},
        {"a flat cab",
         [](Json& j) {
             j["trucks"][6]["shape"] = {{"cab", {2, 0, 1.5}}};
         },
         "trucks[6].shape.cab[1]:"},
        {"unknown shape part",
         [](Json& j) {
             j["trucks"][6]["shape"] = {{"spoiler", 1}};
         },
         "trucks[6].shape.spoiler: is not a known field"},
        {"paint out of range",
         [](Json& j) {
             j["trucks"][5]["paint"] = {0, 0, -0.1};
         },
         "trucks[5].paint[2]:"},
    };
    for (const auto& c : cases) {
        // A fresh document for each row, since breakIt changes it in place.
        Json catalogue = ValidCatalogue();
        c.breakIt(catalogue);
        std::string error;
        EXPECT_FALSE(TruckCatalogue::Parse(catalogue.dump(), kFile, error)) << c.what;
        EXPECT_EQ(error.rfind(std::string(kFile) + ": " + c.expected, 0), 0u) << c.what << "\n  got: " << error;
    }
}

TEST(TruckCatalogue, AnIndexOutOfRangeFallsBackToTheFirstTruckWithAWarning) {
    std::string error;
    auto catalogue = TruckCatalogue::Parse(ValidCatalogue().dump(), kFile, error);
    ASSERT_TRUE(catalogue) << error;
    // The capture has to start before the lookups whose warnings it counts.
    engine::LogCapture log;
    // With 15 trucks the valid indexes are 0 to 14. Comparing addresses shows that At returns the
    // first entry itself, not an equal one.
    EXPECT_EQ(&catalogue->At(15), &catalogue->At(0));
    EXPECT_EQ(&catalogue->At(-1), &catalogue->At(0));
    EXPECT_EQ(log.Count("no truck 15", engine::LogLevel::Warning), 1);
    TruckCatalogue empty;
    // An empty catalogue has no first truck to fall back to, so the answer is a default entry.
    EXPECT_EQ(empty.At(0).name, TruckEntry{}.name);
}

}  // namespace
