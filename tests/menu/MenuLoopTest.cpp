/*
 * Plays one win from menu to garage to arena and back, using a single MenuTestScene stepped by
 * hand. Progress passes between the screens through the pref store: the test reads the level and
 * stars after the win, then compares them with the rebuilt grid. CloseAd doubles as the clock
 * here, since it closes a showing ad and ticks one frame.
 */
#include "content/GamePlayScene.h"
#include "content/LoadingScene.h"
#include "garage/CarSelectionScript.h"
#include "levelplay/GamePlayHud.h"
#include "menu/MenuTestScene.h"
#include "platform/core/SceneManager.h"

using namespace engine;

namespace {

// The whole round trip on the real screens: the menu starts arena level 1, the level is won,
// Home leads back through the loading screen, and the grid shows level 2 open.
TEST(MenuLoopTest, WinningArenaLevelOneAndGoingHomeShowsLevelTwoOpen) {
    MenuTestScene scene;
    scene.prefs().SetInt(ConsentScript::kConsentKey, ConsentScript::kAgreed);
    scene.DailyBonusClaimedToday();
    scene.Launch();
    scene.engine->RegisterScene(Constant::LoadingScreen, &LoadingScene::Build);
    GamePlayScene::Register();
    scene.CloseAd();
    scene.menu().Play();
    scene.CloseAd();
    scene.menu().SingleMode();
    scene.CloseAd();
    scene.Run(2.3f);
    scene.LevelButtons(0)[0]->GetComponent<Button>()->Press();
    EXPECT_EQ(Constant::Selected_Level, 1);
    scene.CloseAd();
    ASSERT_TRUE(CarSelectionScript::instance) << "the level opens the garage";
    CarSelectionScript::instance->NowLoadLevel();
    // Waits at most 900 frames, 15 simulated seconds, and stops as soon as the HUD exists.
    for (int i = 0; i < 900 && !GamePlayHud::Current(); ++i) {
        scene.CloseAd();
    }
    ASSERT_TRUE(GamePlayHud::Current()) << "the arena screen opened; now on " << SceneManager::activeSceneName();
    EXPECT_EQ(SceneManager::activeSceneName(), Constant::GameplayScreen);
    scene.Run(1.f);
    GamePlayHud::Current()->ShowLevelCompleteDialog();
    scene.Run(6.f);
    EXPECT_GE(scene.prefs().GetInt(Constant::level), 2);
    const int stars = scene.prefs().GetInt(Constant::StarsKey(0, 1));
    EXPECT_GE(stars, 1);

    GamePlayHud::Current()->OnHomePressed();
    for (int i = 0; i < 900 && !(MainMenuScript::instance && SceneManager::activeSceneName() == MainMenuScene::kName);
         ++i)
        scene.CloseAd();
    ASSERT_TRUE(MainMenuScript::instance);
    scene.CloseAd();
    MainMenuScript& menu = scene.menu();
    // The menu may come back with the mode selection already up; Play is pressed only when it is
    // not.
    if (!MenuTestScene::Up(menu.ModeSelection)) menu.Play();
    scene.CloseAd();
    menu.SingleMode();
    scene.CloseAd();
    scene.Run(2.3f);
    auto buttons = scene.LevelButtons(0);
    // The buttons are in level order from index 0, so index 1 is level 2.
    EXPECT_TRUE(buttons[1]->GetComponent<Button>()->interactable()) << "level 2 is open";
    EXPECT_TRUE(MenuTestScene::Up(buttons[1]->BorderImage)) << "and is the newest";
    EXPECT_FALSE(buttons[2]->GetComponent<Button>()->interactable());
    int shown = 0;
    for (auto& s : buttons[0]->starsManager->stars) shown += s->activeSelf();
    EXPECT_EQ(shown, std::min(stars, 3));
}

}  // namespace
