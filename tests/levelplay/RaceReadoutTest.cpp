#include <gtest/gtest.h>

#include "levelplay/RaceReadout.h"
#include "platform/ui/Text.h"
#include "support/ArenaByHand.h"

namespace {

TEST(RaceReadout, PlacesAreWrittenAsPeopleSayThem) {
    const struct {
        int place;
        const char* said;
    } cases[] = {{1, "1st"},   {2, "2nd"},   {3, "3rd"},   {4, "4th"},
                 {11, "11th"}, {12, "12th"}, {21, "21st"}, {22, "22nd"}};
    for (const auto& c : cases) EXPECT_EQ(RaceReadout::Ordinal(c.place), c.said);
}

using RaceByHand = arena_by_hand::ArenaByHand;

// On the death race's grid the read-out gives the player's place among the two racers and
// shows the arrow; an arena has neither.
TEST_F(RaceByHand, ARaceShowsThePlaceAndTheArrowAndAnArenaDoesNot) {
    EXPECT_EQ(engine::GameObject::FindObjectOfType<RaceReadout>(), nullptr);
    Start(2);
    Seconds(1.f);
    RaceReadout* readout = engine::GameObject::FindObjectOfType<RaceReadout>();
    ASSERT_NE(readout, nullptr);
    ASSERT_TRUE(readout->place && readout->arrow);
    const std::string shown = readout->place->text();
    EXPECT_TRUE(shown == "1st / 2" || shown == "2nd / 2") << shown;
    EXPECT_TRUE(readout->arrow->gameObject().activeInHierarchy());
}

}  // namespace
