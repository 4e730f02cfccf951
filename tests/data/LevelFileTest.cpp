/*
 * Drives the level parser with JSON built in memory. One builder makes a small level that its mode
 * accepts, a helper turns it into text and parses it under a fixed file name, and the tests look
 * either at the parsed level or at the error string. The table of faults spoils a fresh copy for
 * each case, so a case must break one rule and leave the others intact, or a different error could
 * be reported first. Further tests cover the wave limit by level number, text that is no level, a
 * bad mode, an absent file and the folder names.
 */
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>

#include "data/LevelFile.h"

namespace {

using Json = nlohmann::json;

// The smallest level a mode accepts; each case below breaks one thing in it.
Json ValidLevel(int mode) {
    // nlohmann reads a brace list as an object when every entry is a pair starting with a string,
    // and as an array otherwise; Json::array says outright that a list is meant. The single wave
    // of 2 has to match the two opponents, which name no wave and so belong to the first.
    Json level = {
        {"name", "Test"},
        {"startCameras", Json::array({{{"position", {0, 5, -10}}, {"lookAt", {0, 0, 0}}},
                                      {{"position", {5, 5, -10}}, {"lookAt", {0, 0, 0}}},
                                      {{"position", {-5, 5, -10}}, {"lookAt", {0, 0, 0}}}})},
        {"waypoints", Json::array({{0, 0.3, 10}, {10, 0.3, 0}, {0, 0.3, -10}})},
        {"opponents",
         Json::array({{{"truck", 1}, {"position", {5, 0.3, 20}}}, {{"truck", 2}, {"position", {-5, 0.3, 20}}}})},
        {"waves", {2}},
        {"spawn", {{"position", {0, 0.3, -20}}, {"yaw", 0}}},
    };
    // Modes 2 to 4 are the races: these need a finish, a route and at least one check line, which
    // the other modes leave out.
    if (mode >= 2 && mode <= 4) {
        level["finish"] = {{"position", {0, 2, 40}}, {"size", {20, 4, 2}}};
        // Up the course to the finish; the opponents start behind the line and loop round.
        level["route"] = Json::array({{0, 0.3, -20}, {0, 0.3, 50}});
        // The loop closes from its last point to its first, and that closing leg is the one that
        // takes the opponents through the check line: from (30, -30) to (0, 30) it reaches z = 25
        // at x = 2.5, heading up the course. The leg back down runs at x = 30, clear of the line's
        // half width of 15.
        level["waypoints"] = Json::array({{0, 0.3, 30}, {30, 0.3, 60}, {30, 0.3, -30}});
        // Set at z = 25, between the route's start at -20 and the finish at 40, so the route meets
        // it first. With no yaw it faces up the course; the fault table turns it by 180 to have it
        // refused.
        level["checkLines"] = Json::array({{{"position", {0, 2, 25}}, {"size", {30, 10, 4}}}});
    }
    // The points goal counts as one objective, so ObjectiveCount has to be 1 here.
    if (mode == 5)
        level["freeStyle"] = {
            {"isPointLevel", true}, {"PointsRequired", 1500}, {"ObjectiveCount", 1}, {"EarnedReward", 700}};
    return level;
}

// Nothing is read from this path. It supplies the start of each error and the level number, 1,
// which also puts the level under the wave limit for levels 1 to 5.
constexpr const char* kFile = "data/levels/arena/1.json";

// Goes through text rather than handing over the Json, so the parser's own reading of the text is
// tested too. On a refusal the result is empty and error holds the reason.
std::optional<LevelData> ParseLevel(const Json& level, int mode, std::string& error) {
    return LevelFile::Parse(level.dump(), kFile, mode, error);
}

// Guards the fault table as well: if the untouched level were refused in some mode, that mode's
// faults would prove nothing.
TEST(LevelFile, TheValidLevelOfEveryModeLoads) {
    for (int mode = 0; mode < 6; ++mode) {
        std::string error;
        auto level = ParseLevel(ValidLevel(mode), mode, error);
        ASSERT_TRUE(level) << mode << ": " << error;
        EXPECT_EQ(level->mode, mode);
        EXPECT_EQ(level->number, 1);
        EXPECT_EQ(level->opponents.size(), 2u);
        EXPECT_EQ(level->opponents[1].truck, 2);
        ASSERT_TRUE(level->spawn);
        EXPECT_FLOAT_EQ(level->spawn->position.z, -20.f);
        EXPECT_EQ(level->finish.has_value(), mode >= 2 && mode <= 4);
    }
}

// One way to spoil a valid level, with the mode it is built for and the refusal it must bring.
struct FaultCase {
    const char* what;
    int mode;
    std::function<void(Json&)> breakIt;
    // Compared as a prefix, so it may stop at the field's colon where the rest of the wording does
    // not matter.
    const char* expected;  // the error after the file name
};

TEST(LevelFile, EveryFaultIsRefusedWithItsFileAndField) {
    const FaultCase cases[] = {
        {"truck index past the catalogue", 0, [](Json& j) { j["opponents"][1]["truck"] = 15; },
         "opponents[1].truck: must be an integer from 0 to 14"},
        {"truck index as text", 0, [](Json& j) { j["opponents"][0]["truck"] = "1"; },
         "opponents[0].truck: must be an integer from 0 to 14"},
        {"negative truck", 0, [](Json& j) { j["opponents"][0]["truck"] = -1; }, "opponents[0].truck:"},
        {"fractional truck", 0, [](Json& j) { j["opponents"][0]["truck"] = 1.5; }, "opponents[0].truck:"},
        {"opponent without position", 0, [](Json& j) { j["opponents"][0].erase("position"); },
         "opponents[0].position: is required"},
        {"position with two numbers", 0,
         [](Json& j) {
             j["opponents"][0]["position"] = {1, 2};
         },
         "opponents[0].position: must be a list of 3 numbers"},
        {"position far away", 0,
         [](Json& j) {
             // Ten million still fits in a float, so a limit on positions has to catch it; the yaw
             // of 1e300 below is the case that a float cannot hold.
             j["spawn"]["position"] = {1e7, 0, 0};
         },
         "spawn.position[0]:"},
        {"number beyond a float", 0, [](Json& j) { j["spawn"]["yaw"] = 1e300; }, "spawn.yaw:"},
        {"unknown top-level key", 0, [](Json& j) { j["opponnents"] = Json::array(); },
         "opponnents: is not a known field"},
        {"unknown nested key", 0, [](Json& j) { j["opponents"][0]["helth"] = 10; },
         "opponents[0].helth: is not a known field"},
        {"missing name", 0, [](Json& j) { j.erase("name"); }, "name: is required"},
        {"two start cameras in a race", 2, [](Json& j) { j["startCameras"].erase(2); },
         "startCameras: must have exactly 3 entries"},
        {"four start cameras in a race", 3, [](Json& j) { j["startCameras"].push_back(j["startCameras"][0]); },
         "startCameras: must have exactly 3 entries"},
        {"two start cameras in the arena", 0, [](Json& j) { j["startCameras"].erase(0); },
         "startCameras: must have at least 3 entries"},
        {"camera looking at itself", 0,
         [](Json& j) {
             // The same point as the second camera's position in the valid level, which leaves no
             // direction to look in.
             j["startCameras"][1]["lookAt"] = {5, 5, -10};
         },
         "startCameras[1].lookAt: must differ from position"},
        {"no waves", 0, [](Json& j) { j["waves"] = Json::array(); }, "waves: must have at least 1 entry"},
        {"missing waves", 2, [](Json& j) { j.erase("waves"); }, "waves: is required"},
        {"empty wave", 2, [](Json& j) { j["waves"] = {0}; }, "waves[0]: must be an integer from 1 to 50"},
        {"four waves", 2,
         [](Json& j) {
             j["waves"] = {1, 1, 1, 1};
         },
         "waves: must have at most 3 entries"},
        {"wave count disagrees in the arena", 0, [](Json& j) { j["waves"] = {3}; },
         "waves[0]: asks for 3 opponents but the level has 2"},
        {"wave count disagrees in the whirlpool", 1, [](Json& j) { j["waves"] = {1}; }, "waves[0]:"},
        {"three waves in an early arena level", 0,
         [](Json& j) {
             // One opponent for each wave and a garage in place, so the only thing wrong is three
             // waves in level 1. The added opponent names no wave and fills the first.
             j["waves"] = {1, 1, 1};
             j["garage"] = {{"position", {0, 0, 40}}};
             j["opponents"][0]["wave"] = 1;
             j["opponents"][1]["wave"] = 2;
             j["opponents"].push_back({{"truck", 3}, {"position", {0, 0.3, 20}}});
         },
         "waves: must have at most 2 entries in levels 1 to 5"},
        {"opponent of a missing wave", 2, [](Json& j) { j["opponents"][1]["wave"] = 1; },
         "opponents[1].wave: names a wave the level does not have"},
        {"second wave without a garage", 0,
         [](Json& j) {
             // The opponents are split one to each wave so that the counts agree and only the
             // garage is lacking.
             j["waves"] = {1, 1};
             j["opponents"][1]["wave"] = 1;
         },
         "garage: is required"},
        {"one waypoint with opponents", 0,
         [](Json& j) {
             j["waypoints"] = {{0, 0, 0}};
         },
         "waypoints: must have at least 2 entries"},
        {"race without a finish", 4, [](Json& j) { j.erase("finish"); }, "finish: is required in this mode"},
        {"finish with a flat size", 2,
         [](Json& j) {
             j["finish"]["size"] = {20, 0, 2};
         },
         "finish.size[1]:"},
        {"free style without its task", 5, [](Json& j) { j.erase("freeStyle"); },
         "freeStyle: is required in free style"},
        {"task outside free style", 0,
         [](Json& j) {
             j["freeStyle"] = {
                 {"isPointLevel", true}, {"PointsRequired", 10}, {"ObjectiveCount", 1}, {"EarnedReward", 1}};
         },
         "freeStyle: belongs only in free-style levels"},
        {"objective count disagrees", 5,
         [](Json& j) {
             // ObjectiveCount stays at 1, while the goals now add up to one for the points and one
             // for each of the 2 flips, which makes 3.
             j["freeStyle"]["isFlipLevel"] = true;
             j["freeStyle"]["FlipRequired"] = 2;
         },
         "freeStyle.ObjectiveCount: must be 3 for the goals set"},
        {"flip level without flips", 5,
         [](Json& j) {
             j["freeStyle"]["isFlipLevel"] = true;
             // With no flips the sum is still 1 and agrees with ObjectiveCount, so the refusal
             // must come from the flip goal itself.
             j["freeStyle"]["FlipRequired"] = 0;
         },
         "freeStyle.FlipRequired: must be at least 1 in a flip level"},
        {"task with no goal", 5,
         [](Json& j) {
             j["freeStyle"]["isPointLevel"] = false;
             // Kept at 1, within the permitted 1 to 1000, so that the missing goal is reported and
             // not the count's range.
             j["freeStyle"]["ObjectiveCount"] = 1;
         },
         "freeStyle: must ask for points, flips or jumps"},
        {"zero objectives", 5, [](Json& j) { j["freeStyle"]["ObjectiveCount"] = 0; },
         "freeStyle.ObjectiveCount: must be an integer from 1 to 1000"},
        {"vortex of no size", 1,
         [](Json& j) {
             j["vortex"] = {{"center", {0, 0, 0}}, {"radius", 0}};
         },
         "vortex.radius: must be a number above 0"},
        {"pit of negative depth", 1,
         [](Json& j) {
             j["pit"] = {{"center", {0, 0, 0}}, {"radius", 5}, {"depth", -1}};
         },
         "pit.depth:"},
        {"pit past the ground", 1,
         [](Json& j) {
             // Reaches from x = 53 to x = 63. The level gives no ground, so the pit is measured
             // against the default size.
             j["pit"] = {{"center", {58, 0, 0}}, {"radius", 5}};
         },
         "pit: must lie inside the ground"},
        {"unknown prop kind", 0,
         [](Json& j) {
             // The outermost braces make a list holding one object; with one pair fewer this would
             // be the object itself.
             j["props"] = {{{"kind", "rocket"}, {"position", {0, 0, 0}}}};
         },
         "props[0].kind: must be one of"},
        {"prop partly sized", 0,
         [](Json& j) {
             // Only the height is zero: all three zero is accepted, a mixture is not.
             j["props"] = {{{"kind", "flip"}, {"position", {0, 0, 0}}, {"size", {2, 0, 2}}}};
         },
         "props[0].size: must be [0, 0, 0] or three numbers above 0"},
        {"block of negative size", 0,
         [](Json& j) {
             j["blocks"] = {{{"position", {0, 0, 0}}, {"size", {1, -1, 1}}}};
         },
         "blocks[0].size[1]:"},
        {"colour above 1", 0,
         [](Json& j) {
             j["ground"] = {{"colorA", {1.2, 0, 0}}};
         },
         "ground.colorA[0]: must be a number from 0 to 1"},
        {"colour of two numbers", 0,
         [](Json& j) {
             j["opponents"][0]["paint"] = {1, 0};
         },
         "opponents[0].paint: must be a colour"},
        {"fog ending before it starts", 0,
         [](Json& j) {
             j["sky"] = {{"fogStart", 100}, {"fogEnd", 50}};
         },
         "sky.fogEnd: must be above fogStart"},
        {"walls as a number", 0,
         [](Json& j) {
             // A 1 must not pass for true.
             j["ground"] = {{"walls", 1}};
         },
         "ground.walls: must be true or false"},
        {"mud without size", 4,
         [](Json& j) {
             j["mud"] = {{{"position", {0, 0, 0}}}};
         },
         "mud[0].size: is required"},
        {"opponents not a list", 0,
         [](Json& j) {
             // A single pair starting with a string becomes an object here, {"truck": 1}, and not
             // a list of one.
             j["opponents"] = {{"truck", 1}};
         },
         "opponents: must be a list"},
        {"route of one point", 3,
         [](Json& j) {
             j["route"] = {{0, 0, 0}};
         },
         "route: must have no entry or at least 2"},
        // A race is won on its course: check lines the route and the rival pass in order.
        {"death race without check lines", 2, [](Json& j) { j.erase("checkLines"); },
         "checkLines: must have at least 1 entry in a race"},
        {"stunt race without a route", 3, [](Json& j) { j.erase("route"); },
         "route: must have at least 2 entries in a race (the check lines are checked along it)"},
        {"check line facing back down the course", 4, [](Json& j) { j["checkLines"][0]["yaw"] = 180; },
         "checkLines[0]: the route does not pass through it, the way it faces"},
        {"check line beside the route", 3,
         [](Json& j) {
             // The line now covers x from 25 to 55, while the route runs along x = 0.
             j["checkLines"][0]["position"] = {40, 2, 25};
         },
         "checkLines[0]: the route does not pass through it, the way it faces"},
        {"check line above the ground", 2,
         [](Json& j) {
             // Centred at 12 and 10 high, the line spans y from 7 to 17, above the route at 0.3.
             j["checkLines"][0]["position"] = {0, 12, 25};
         },
         "checkLines[0]: the route does not pass through it, the way it faces"},
        {"check lines out of order", 2,
         [](Json& j) {
             // The route does cross this line at z = 10, but before it reaches the first one at z
             // = 25, so only the order is wrong.
             j["checkLines"].push_back({{"position", {0, 2, 10}}, {"size", {30, 10, 4}}});
         },
         "checkLines[1]: the route does not pass through it after checkLines[0], the way it faces"},
        {"rival's loop beside the check line", 4,
         [](Json& j) {
             // The whole loop lies at x = 40, outside the line's half width of 15. The player's
             // route still passes, which is why the error names the waypoints.
             j["waypoints"] = Json::array({{40, 0.3, 30}, {40, 0.3, 60}, {40, 0.3, -30}});
         },
         "waypoints: checkLines[0]: the opponents' loop does not pass through it, the way it faces"},
        {"check line past the finish", 3,
         [](Json& j) {
             // At z = 45 the line is still on the route, which ends at 50, but the finish at 40
             // comes first.
             j["checkLines"].push_back({{"position", {0, 2, 45}}, {"size", {30, 10, 4}}});
         },
         "checkLines[1]: lies past the finish: the route reaches the finish before it"},
        {"check line without a position", 2, [](Json& j) { j["checkLines"][0].erase("position"); },
         "checkLines[0].position: is required"},
        {"check lines in an arena", 0,
         [](Json& j) {
             j["checkLines"] = Json::array({{{"position", {0, 2, 25}}}});
         },
         "checkLines: belongs only in race levels"},
    };
    // Each case starts from a new valid level, so no damage carries over, and the checks are
    // EXPECT so that one failing case does not hide those after it.
    for (const FaultCase& c : cases) {
        Json level = ValidLevel(c.mode);
        c.breakIt(level);
        std::string error;
        EXPECT_FALSE(ParseLevel(level, c.mode, error)) << c.what;
        // rfind with position 0 can match only at the very start, so this asks whether the error
        // begins with the file and the expected text; anything may follow.
        EXPECT_EQ(error.rfind(std::string(kFile) + ": " + c.expected, 0), 0u)
            << c.what << "\n  got: " << error << "\n  want: " << kFile << ": " << c.expected;
    }
}

// The counterpart of the refused three-wave case: the same kind of level is accepted once its file
// name makes it level 6.
TEST(LevelFile, LaterArenaLevelsMayHaveThreeWaves) {
    Json level = ValidLevel(0);
    level["waves"] = {1, 1, 1};
    level["garage"] = {{"position", {0, 0, 40}}, {"yaw", 180}};
    level["opponents"][1]["wave"] = 1;
    level["opponents"].push_back({{"truck", 3}, {"position", {0, 0.3, 20}}, {"wave", 2}});
    std::string error;
    auto parsed = LevelFile::Parse(level.dump(), "data/levels/arena/6.json", 0, error);
    ASSERT_TRUE(parsed) << error;
    EXPECT_EQ(parsed->number, 6);
    // The extra parentheses keep the macro from splitting its arguments at the commas inside the
    // braces.
    EXPECT_EQ(parsed->waves, (std::vector<int>{1, 1, 1}));
    ASSERT_TRUE(parsed->garage);
    EXPECT_FLOAT_EQ(parsed->garage->yaw, 180.f);
}

TEST(LevelFile, TextThatIsNotALevelIsRefused) {
    // Nothing at all, an unclosed object, valid JSON that is not an object, a trailing comma, and
    // bytes that are not UTF-8.
    const char* texts[] = {"", "{", "[1, 2]", "42", "{\"name\": \"x\",}", "\xff\xfe{}"};
    for (const char* text : texts) {
        std::string error;
        EXPECT_FALSE(LevelFile::Parse(text, kFile, 0, error)) << text;
        // Only the file name is required at the front, since the wording after it differs from
        // text to text.
        EXPECT_EQ(error.rfind(std::string(kFile) + ": ", 0), 0u) << error;
    }
}

TEST(LevelFile, AnUnknownModeOrAMissingFileIsRefused) {
    std::string error;
    // Modes run from 0 to 5, so 6 is the first one past the end; the level itself is valid for
    // mode 0.
    EXPECT_FALSE(LevelFile::Parse(ValidLevel(0).dump(), kFile, 6, error));
    EXPECT_NE(error.find("mode 6 is not a game mode"), std::string::npos) << error;
    EXPECT_FALSE(LevelFile::Load("/nonexistent/levels/arena/1.json", 0, error));
    // The whole string is compared, which also shows that the earlier error was replaced and not
    // added to.
    EXPECT_EQ(error, "/nonexistent/levels/arena/1.json: cannot be read");
}

TEST(LevelFile, PathsFollowTheModeFolders) {
    EXPECT_STREQ(LevelFile::ModeFolder(0), "arena");
    EXPECT_STREQ(LevelFile::ModeFolder(5), "freestyle");
    const std::string path = LevelFile::Path(3, 7);
    // Only the end of the path is compared, leaving the data folder's own location open. A path
    // shorter than the expected ending would make substr throw, which also fails the test.
    EXPECT_EQ(path.substr(path.size() - std::string("levels/stuntrace/7.json").size()), "levels/stuntrace/7.json");
}

}  // namespace
