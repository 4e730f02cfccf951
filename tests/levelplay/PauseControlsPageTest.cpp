/*
 * Walks the pause dialog by keyboard alone, opening the controls page and coming back, and checks
 * that the dialog stays up throughout.
 */
#include <gtest/gtest.h>

#include "support/ArenaByHand.h"

using namespace engine;

namespace {

using ArenaByHand = arena_by_hand::ArenaByHand;

// Each link from the HUD to the page is tested before use, so a missing HUD, dialog or page gives
// null instead of a crash.
GameObject* ControlsPage() {
    GameObject* hud = GameObject::Find("GamePlayHud");
    GamePlayHud* h = hud ? hud->GetComponent<GamePlayHud>() : nullptr;
    Transform* page = h && h->PauseDialog ? h->PauseDialog->transform().Find("Plate/ControlsPage") : nullptr;
    return page ? &page->gameObject() : nullptr;
}

TEST_F(ArenaByHand, ThePauseDialogOpensAPageOfControlsAndGoesBackFromIt) {
    Tap(Key::Escape);
    GamePlayHud* hud = GamePlayHud::Current();
    ASSERT_TRUE(hud && hud->PauseDialog && hud->PauseDialog->activeInHierarchy());
    ASSERT_NE(ControlsPage(), nullptr);
    EXPECT_FALSE(ControlsPage()->activeInHierarchy());
    // Resume, Restart, Main menu, Controls.
    for (int i = 0; i < 3; ++i) Tap(Key::Down);
    // Three steps down from the first entry have reached the fourth.
    Tap(Key::Enter);
    EXPECT_TRUE(ControlsPage()->activeInHierarchy());
    EXPECT_TRUE(hud->PauseDialog->activeInHierarchy()) << "still paused";
    Tap(Key::Enter);  // BACK
    EXPECT_FALSE(ControlsPage()->activeInHierarchy());
    EXPECT_TRUE(hud->PauseDialog->activeInHierarchy());
}

}  // namespace
