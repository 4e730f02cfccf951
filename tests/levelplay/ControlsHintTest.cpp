/*
 * Plays the arena with simulated keys and time to check when the controls hint appears, steps
 * aside and goes for good. Its presence is judged by finding its object in the scene, and its
 * stepping aside by its group's alpha, so a pause leaves the object alive. That it has been seen
 * is kept in the preference store, which outlasts the second Start.
 */
#include <gtest/gtest.h>

#include "combat/HealthScript.h"
#include "levelplay/ControlsHint.h"
#include "levelplay/GamePlayHud.h"
#include "platform/ui/CanvasGroup.h"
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
    // Three and then four more seconds of held keys bracket the limit: the hint is still up at 3 s
    // and gone by 7 s.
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

// The hint is never a second overlay: it steps aside under the pause dialog and goes when the
// result comes up.
TEST_F(ArenaByHand, TheControlsStepAsideForThePauseAndGoWithTheResult) {
    ControlsHint* hint = GameObject::FindObjectOfType<ControlsHint>();
    ASSERT_TRUE(hint && hint->group);
    Tap(Key::Escape);
    Seconds(0.5f);
    EXPECT_EQ(hint->group->alpha(), 0.f) << "paused";
    Tap(Key::Escape);
    Seconds(0.5f);
    EXPECT_EQ(hint->group->alpha(), 1.f) << "resumed";
    for (GameObject* enemy : GameObject::FindGameObjectsWithTag("Enemy"))
        if (auto* health = enemy->GetComponent<HealthScript>()) health->Damage(10000.f, false);
    Seconds(8.f);
    ASSERT_EQ(GamePlayHud::Current()->outcome(), GamePlayHud::Outcome::Won);
    EXPECT_FALSE(HintShown());
}

}  // namespace
