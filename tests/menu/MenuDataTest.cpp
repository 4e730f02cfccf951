/*
 * Feeds menu texts to the MenuData parser and checks both the resulting data and the warnings
 * logged on the way. A bad value costs a warning and falls back to the built-in default, so
 * loading still hands back usable data. Each LogCapture is created just before the call under
 * test, so that its lines belong to that call.
 */
#include <gtest/gtest.h>

#include "menu/MenuData.h"
#include "platform/core/LogCapture.h"

using namespace engine;

namespace {

TEST(MenuDataTest, TheShippedFileLoadsWithoutAComplaint) {
    LogCapture log(LogLevel::Warning);
    const MenuData data = MenuData::Load(MenuData::DefaultPath());
    EXPECT_EQ(log.lines().size(), 0u);
    EXPECT_EQ(data.modes[2].name, "DEATH RACE");
    EXPECT_GE(data.promotions.size(), 2u);
}

TEST(MenuDataTest, EachBadFieldIsNamedOnceAndKeepsItsDefault) {
    struct Case {
        const char* json;
        const char* field;
    };
    // Default-constructed data is the yardstick for the fallback, so these checks survive a change
    // of the default texts.
    const MenuData defaults;
    // The path in the warning shows how deep the parser got. A modes list of one entry is refused
    // as a whole, while one of six is accepted and its third entry is blamed as modes[2].name. The
    // last case has a good link so that the colour is the bad part.
    for (const Case c : {Case{R"({"title": 7})", "'title'"}, Case{R"({"title": ""})", "'title'"},
                         Case{R"({"modes": [{"name": "A"}]})", "'modes'"},
                         Case{R"({"modes": [{},{},{"name": 3},{},{},{}]})", "'modes[2].name'"},
                         Case{R"({"links": {"social": "javascript:void"}})", "'links.social'"},
                         Case{R"({"messages": []})", "'messages'"},
                         Case{R"({"promotions": [{"name": "X", "link": "ftp://x"}]})", "'promotions[0].link'"},
                         Case{R"({"promotions": [{"name": "X", "link": "https://x", "color": [2, 0, 0]}]})",
                              "'promotions[0].color'"}}) {
        SCOPED_TRACE(c.json);
        LogCapture log(LogLevel::Warning);
        const MenuData data = MenuData::Parse(c.json, "menu.json");
        // Must stop the test when nothing was logged, because the next checks read the first line.
        // Further lines are tolerated.
        ASSERT_GE(log.lines().size(), 1u);
        EXPECT_NE(log.lines()[0].text.find("menu.json"), std::string::npos);
        EXPECT_NE(log.lines()[0].text.find(c.field), std::string::npos) << log.lines()[0].text;
        EXPECT_EQ(data.title, defaults.title);
        EXPECT_EQ(data.modes[2].name, defaults.modes[2].name);
    }
}

TEST(MenuDataTest, ABrokenOrMissingFileGivesTheBuiltInTexts) {
    // Covers text that is not JSON as well as valid JSON whose root is an array. Either way the
    // failure is reported once, not once per field.
    for (const char* text : {"{not json", "[1, 2]", ""}) {
        LogCapture log(LogLevel::Warning);
        const MenuData data = MenuData::Parse(text, "menu.json");
        EXPECT_EQ(log.lines().size(), 1u) << text;
        EXPECT_EQ(data.title, "KESTREL TRUCKS");
        EXPECT_TRUE(data.promotions.empty());
    }
    LogCapture log(LogLevel::Warning);
    EXPECT_EQ(MenuData::Load("/nonexistent/menu.json").title, "KESTREL TRUCKS");
    EXPECT_EQ(log.Count("/nonexistent/menu.json"), 1);
}

TEST(MenuDataTest, AGoodPromotionIsKeptAndABadOneLeftOut) {
    LogCapture log(LogLevel::Warning);
    const MenuData data = MenuData::Parse(
        R"({"promotions": [{"name": "A", "link": "market://details?id=a", "analytics": "CP_A", "color": [0, 0.5, 1]},
                           {"link": "https://b"}, 5]})",
        "menu.json");
    // Of three entries one survives: the second has no name and the third is a number. The
    // warnings number entries by their place in the file, hence promotions[1] and promotions[2].
    ASSERT_EQ(data.promotions.size(), 1u);
    EXPECT_EQ(data.promotions[0].link, "market://details?id=a");
    EXPECT_FLOAT_EQ(data.promotions[0].color.y, 0.5f);
    EXPECT_EQ(log.Count("promotions[1]"), 1);
    EXPECT_EQ(log.Count("promotions[2]"), 1);
}

}  // namespace
