#include <gtest/gtest.h>

#include "levelplay/StuckHint.h"
#include "platform/input/Input.h"
#include "platform/physics/RigidBody.h"
#include "platform/vehicle/DrivingControls.h"
#include "support/ArenaByHand.h"

using namespace engine;

namespace {

using ArenaByHand = arena_by_hand::ArenaByHand;

StuckHint& Hint() { return *GameObject::FindObjectOfType<StuckHint>(); }
bool HintShown() {
    const StuckHint& h = Hint();
    return h.showing() && h.hint && h.hint->activeSelf();
}

TEST_F(ArenaByHand, NoseInTheWallWithTheGasHeldTheResetButtonIsOffered) {
    GameObject* car = LevelLoader::Player();
    ASSERT_NE(car, nullptr);
    // Nose to the outer wall (the arena is 100 across).
    car->transform().SetPositionAndRotation({-20.f, 0.3f, 46.f}, math::Euler(0.f, 0.f, 0.f));
    Input::SetKey(Key::Up, true);
    Seconds(4.f);  // into the wall, and pressing on
    EXPECT_FALSE(HintShown()) << "not yet five seconds against it";
    Seconds(3.f);
    EXPECT_TRUE(HintShown());
    // Reverse gets it out: the hint goes once the truck has moved.
    Input::SetKey(Key::Up, false);
    Input::SetKey(Key::Down, true);
    Seconds(3.f);
    EXPECT_FALSE(HintShown());
}

TEST_F(ArenaByHand, DrivingAboutOrStandingStillOffersNothing) {
    GameObject* car = LevelLoader::Player();
    ASSERT_NE(car, nullptr);
    Seconds(6.f);  // nothing pressed, standing still
    EXPECT_FALSE(HintShown());
    Input::SetKey(Key::Up, true);
    Input::SetKey(Key::Right, true);
    Seconds(7.f);  // round and round on full lock
    EXPECT_FALSE(HintShown());
}

}  // namespace
