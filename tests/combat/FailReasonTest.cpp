/*
 * Loses a run in several ways and checks the reason shown by the HUD. Each case opens its screen,
 * builds HUD, ground and player, sets off one cause of failure and lets three seconds pass. The
 * outcome, the player's remaining health and the text are then compared with the case.
 */
#include <gtest/gtest.h>

#include "combat/CombatScene.h"
#include "combat/HealthScript.h"
#include "combat/LevelFailTrigger.h"
#include "combat/PitTrap.h"
#include "platform/ui/Text.h"

using namespace engine;

namespace {

// The failure dialog says why the run was lost, whichever part of the level lost it.
struct FailReasonTest : combat_scene::Fixture {
    enum class How { Wreck, Pit, RivalAtTheFinish };
    struct Case {
        const char* screen;
        int mode;
        How how;
        const char* says;
    };

    void Lose(const Case& c) {
        // Set before the screen opens and anything is built, so that all of it sees the case's
        // mode.
        Constant::modeID = c.mode;
        Open(c.screen);
        GamePlayHud& hud = Hud();
        hud.failReasonText = hud.gameObject().CreateChild("Reason").AddComponent<Text>();
        hud.isCloseObjective = true;
        Ground();
        GameObject& player = Player({0.f, 0.4f, 0.f});
        Steps(5);
        switch (c.how) {
            case How::Wreck: player.GetComponent<HealthScript>()->Damage(10000.f, false); break;
            case How::Pit: {
                GameObject& pit = GameObject::Create("Pit");
                // The box reaches 4 m to each side of the origin and from y -1 to 3, so the player
                // already stands inside it.
                pit.transform().position({0.f, 1.f, 0.f});
                pit.AddComponent<BoxCollider>(Vector3(8.f, 4.f, 8.f)).isTrigger(true);
                pit.AddComponent<PitTrap>();
                break;
            }
            case How::RivalAtTheFinish: {
                GameObject& finish = GameObject::Create("LevelFailTrigger");
                // Covers x 26 to 34: the rival is created inside it and the player at x 0 stays
                // well outside.
                finish.transform().position({30.f, 1.f, 0.f});
                finish.AddComponent<BoxCollider>(Vector3(8.f, 4.f, 8.f)).isTrigger(true);
                finish.AddComponent<LevelFailTrigger>();
                Opponent({30.f, 0.4f, 0.f});
                break;
            }
        }
        Seconds(3.f);
        EXPECT_EQ(hud.outcome(), GamePlayHud::Outcome::Lost);
        // The pit has to bring the health down to 0 just as the wreck does.
        EXPECT_EQ(player.GetComponent<HealthScript>()->currentHealth > 0.f, c.how == How::RivalAtTheFinish)
            << "the rival wins against a truck in full health";
        EXPECT_EQ(hud.failReasonText->text(), c.says);
    }
};

TEST_F(FailReasonTest, TheFailureDialogSaysWhyTheRunWasLost) {
    const Case cases[] = {
        {Constant::GameplayScreen.c_str(), 0, How::Wreck, "Your truck is wrecked. Try again!"},
        {Constant::GameplayScreen.c_str(), 0, How::Pit, "Your truck fell into the pit. Try again!"},
        {Constant::DeathRaceScreen.c_str(), 2, How::RivalAtTheFinish,
         "Your rival reached the finish first. Try again!"},
        {Constant::MudRaceScreen.c_str(), 4, How::RivalAtTheFinish, "Your rival reached the finish first. Try again!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.says);
        // The cases share one fixture, so Lose builds its own HUD and truck each time.
        Lose(c);
    }
}

}  // namespace
