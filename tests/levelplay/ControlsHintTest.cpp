#include <gtest/gtest.h>

#include "levelplay/ControlsHint.h"
#include "support/ArenaByHand.h"

using namespace engine;

namespace {

using ArenaByHand = arena_by_hand::ArenaByHand;

bool HintShown() { return GameObject::FindObjectOfType<ControlsHint>() != nullptr; }

TEST_F(ArenaByHand, TheControlsAreShownOnTheFirstStartUntilTheTruckHasBeenDriven) {
    Seconds(5.f);
    EXPECT_TRUE(HintShown()) << "standing still, the hint stays";
    Input::SetKey(Key::Up, true);
    Input::SetKey(Key::Right, true);
    Seconds(3.f);
    EXPECT_TRUE(HintShown()) << "a few seconds of driving first";
    Seconds(4.f);
    EXPECT_FALSE(HintShown());
    EXPECT_EQ(PrefStore::Instance().GetInt(Constant::ControlsHintSeen, 0), 1);
    // The next level start goes without it.
    Input::Reset();
    Start();
    Seconds(1.f);
    EXPECT_FALSE(HintShown());
}

}  // namespace
