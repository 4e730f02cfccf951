/*
 * Checks the level grids of the main menu: which buttons are open, locked, bordered or starred,
 * where the grid scrolls, and what a press leads to. The tests first store progress in the
 * preferences, then launch the menu and open a mode, since the grid is drawn from what is stored
 * by then. Buttons open only after a timed reveal, so most tests run the scene for about 2.3
 * seconds before they expect a button to respond. Button indexes start at 0 while level numbers
 * start at 1.
 */
#include "menu/DeathRaceLevelButtonController.h"
#include "menu/LevelButtonController.h"
#include "menu/LevelCardStarsManager.h"
#include "menu/MenuTestScene.h"
#include "menu/levelContainer.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/ScrollRect.h"

using namespace engine;

namespace {

struct LevelSelectionTest : ::testing::Test {
    MenuTestScene scene;
    static bool Interactable(LevelButtonBase* b) { return b->GetComponent<Button>()->interactable(); }
    // Reads the padlock's own active flag, whereas LockShown reads its parent's, so the two can
    // differ for the same button.
    static bool PadlockShown(LevelButtonBase* b) { return b->locked->gameObject().activeSelf(); }
    static bool LockShown(LevelButtonBase* b) { return b->locked->gameObject().parent()->activeSelf(); }
    // Adds up the active flags, each true counting as 1, so the result lies between 0 and the
    // number of stars in the row.
    int StarsShown(LevelButtonBase* b) {
        int n = 0;
        for (auto& s : b->starsManager->stars) n += s->activeSelf();
        return n;
    }
};

TEST_F(LevelSelectionTest, AFreshGridOpensLevelOneWithItsPadlockAndKeepsTheRestLocked) {
    scene.Launch();
    scene.menu().SingleMode();
    auto b = scene.LevelButtons(0);
    ASSERT_EQ(b.size(), 10u);
    EXPECT_TRUE(MenuTestScene::Up(b[0]->BorderImage));
    // No time has run yet, so this catches a button that starts out open and is locked only by a
    // later frame.
    for (int i = 1; i < 10; ++i) EXPECT_FALSE(Interactable(b[i])) << "locked from the first frame: " << i;
    b[1]->OnPlayPressed();
    EXPECT_EQ(Constant::Selected_Level, 0) << "a locked level never starts";
    // The reveal is looked at in two steps: at 1.1 seconds the padlock is playing and level 1 is
    // still shut, and at 2.3 seconds in total it is open and its lock is gone.
    scene.Run(1.1f);
    EXPECT_TRUE(b[0]->locked->enabled()) << "the newest level plays its padlock";
    EXPECT_FALSE(Interactable(b[0]));
    scene.Run(1.2f);
    EXPECT_TRUE(Interactable(b[0]));
    EXPECT_FALSE(LockShown(b[0]));
    for (int i = 1; i < 10; ++i) {
        EXPECT_FALSE(Interactable(b[i])) << i;
        EXPECT_TRUE(LockShown(b[i])) << i;
    }
}

TEST_F(LevelSelectionTest, EarlierLevelsOpenWithoutAPadlockAndShowTheirBestStars) {
    scene.prefs().SetInt(Constant::level, 4);
    // The key takes the mode and the level number, so the 2 stars of level 2 are expected on
    // button 1 and the 7 of level 3 on button 2, where they are cut to the row's 3. Level 1 is
    // left without a stored count.
    scene.prefs().SetInt(Constant::StarsKey(0, 2), 2);
    scene.prefs().SetInt(Constant::StarsKey(0, 3), 7);
    scene.Launch();
    scene.menu().Play();
    scene.menu().SingleMode();
    auto b = scene.LevelButtons(0);
    // With 4 stored, buttons 0 to 2 are the earlier levels and button 3 is the newest, the one
    // that carries the border.
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(PadlockShown(b[i])) << i;
    EXPECT_TRUE(MenuTestScene::Up(b[3]->BorderImage));
    EXPECT_FALSE(MenuTestScene::Up(b[2]->BorderImage));
    scene.Run(2.3f);
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(Interactable(b[i])) << i;
    for (int i = 4; i < 10; ++i) EXPECT_FALSE(Interactable(b[i])) << i;
    EXPECT_EQ(StarsShown(b[0]), 0) << "no stars stored: none shown";
    EXPECT_EQ(StarsShown(b[1]), 2);
    EXPECT_EQ(StarsShown(b[2]), 3) << "a count above the row shows the whole row";
    EXPECT_TRUE(b[1]->starsManager->gameObject().activeSelf());
}

TEST_F(LevelSelectionTest, TheGridScrollsToTheCurrentLevelExceptForMudAndFreeStyle) {
    scene.prefs().SetInt(Constant::stuntraceUnlockedLevels, 3);
    scene.Launch();
    auto scrollOf = [&](int mode) { return scene.menu().episodes[mode]->GetComponentInChildren<ScrollRect>(true); };
    scene.menu().StuntRaceMode();
    // Three open levels out of ten give a scroll position of 0.3.
    EXPECT_NEAR(scrollOf(3)->horizontalNormalizedPosition(), 0.3f, 1e-4f);
    // The position is moved by hand before the mode opens, so finding 0.7 afterwards shows that
    // opening this grid left it alone.
    scrollOf(4)->horizontalNormalizedPosition(0.7f);
    scene.menu().MudRaceMode();
    EXPECT_NEAR(scrollOf(4)->horizontalNormalizedPosition(), 0.7f, 1e-4f);
    EXPECT_EQ(scene.events->Count("MudRace_Level_Selection_Screen"), 10);
}

TEST_F(LevelSelectionTest, PressingAnOpenLevelPicksItAndOpensTheGarage) {
    scene.prefs().SetInt(Constant::deathraceUnlockedLevels, 7);
    scene.Launch();
    scene.menu().DeathRaceMode();
    scene.Run(2.3f);
    auto* seven = scene.LevelButtons(2)[6];
    // Forces the route through the garage, whatever the button was set to.
    seven->startsDirectly = false;
    // Both counts are taken after the mode button's own request, so only what the level press adds
    // is compared.
    const int asked = scene.InterstitialsAsked();
    const int shown = scene.log.Count("Ads: showing interstitial");
    seven->GetComponent<Button>()->Press();
    EXPECT_EQ(Constant::Selected_Level, 7);
    // The interstitial asked for by the mode button has loaded meanwhile: this one shows
    // (and, with no ad network, closes at once).
    EXPECT_TRUE(scene.InterstitialsAsked() == asked + 1 || scene.log.Count("Ads: showing interstitial") == shown + 1);
    EXPECT_FALSE(scene.ads().showing());
    EXPECT_TRUE(MenuTestScene::Up(scene.menu().carSelectionCanvas));
    EXPECT_TRUE(MenuTestScene::Up(scene.menu().garage_cheppy));
    EXPECT_FALSE(MenuTestScene::Up(scene.menu().levelSelection));
}

TEST_F(LevelSelectionTest, WithTheGarageBuiltAnOpenLevelOpensTheGarageNotItsGameplayScreen) {
    scene.Launch();
    scene.menu().SingleMode();
    scene.Run(2.3f);
    auto* one = scene.LevelButtons(0)[0];
    ASSERT_FALSE(one->startsDirectly) << "the garage is built into its slots";
    one->GetComponent<Button>()->Press();
    EXPECT_EQ(Constant::Selected_Level, 1);
    EXPECT_TRUE(Constant::CurrentScene.empty()) << "the garage's Go starts the level";
    EXPECT_TRUE(MenuTestScene::Up(scene.menu().carSelectionCanvas));
}

TEST_F(LevelSelectionTest, TheRefreshReRunsTheRevealOnItsOwnModesButtonsOnly) {
    scene.Launch();
    scene.menu().DeathRaceMode();
    scene.Run(2.3f);
    auto* grid = scene.menu().episodes[2]->GetComponentInChildren<levelContainer>(true);
    // The run state and the stored count both go to 2 while the grid is already up, so level 2 can
    // open only through a refresh.
    Constant::currentLevelDeathRace = 2;
    scene.prefs().SetInt(Constant::deathraceUnlockedLevels, 2);
    grid->RefreshLevelIntractabilityDeadly();  // no deadly buttons here: nothing happens
    scene.Run(2.3f);
    // Button 1 is level 2. It stays shut although its count is stored, because the refresh called
    // so far belongs to another mode.
    EXPECT_FALSE(Interactable(scene.LevelButtons(2)[1]));
    grid->RefreshLevelIntractabilityDeathRace();
    scene.Run(2.3f);
    EXPECT_TRUE(Interactable(scene.LevelButtons(2)[1]));
    EXPECT_FALSE(MenuTestScene::Up(scene.LevelButtons(2)[1]->BorderImage)) << "the refresh does not redraw";
}

TEST_F(LevelSelectionTest, EveryGridHidesItsVideoButtonAtTheLastLevelAndFocusesTheCurrentLevel) {
    const std::string counters[] = {Constant::level,
                                    Constant::deadlyUnlockedLevels,
                                    Constant::deathraceUnlockedLevels,
                                    Constant::stuntraceUnlockedLevels,
                                    Constant::mudraceUnlockedLevels,
                                    Constant::FreeStyleUnlockedLevels};
    // With 10 open there is no further level to win, so the video button must be hidden; with 3
    // open it must show. The focus is expected on Level10 and then on Level3.
    for (const int open : {10, 3}) {
        for (const std::string& key : counters) scene.prefs().SetInt(key, open);
        // Consent and the day's bonus are settled before the launch, so neither is still pending
        // when the focus is read.
        scene.prefs().SetInt(ConsentScript::kConsentKey, ConsentScript::kAgreed);
        scene.DailyBonusClaimedToday();
        scene.Launch();
        scene.CloseAd();
        for (int mode = 0; mode < Constant::kModeCount; ++mode) {
            SCOPED_TRACE("mode " + std::to_string(mode) + ", " + std::to_string(open) + " open");
            scene.menu().Play();
            scene.CloseAd();
            // The table is indexed by mode number, so its order must match that of the episodes,
            // and it needs an entry for every mode below kModeCount.
            void (MainMenuScript::*const open_mode[])() = {
                &MainMenuScript::SingleMode,    &MainMenuScript::DeadlyMode,  &MainMenuScript::DeathRaceMode,
                &MainMenuScript::StuntRaceMode, &MainMenuScript::MudRaceMode, &MainMenuScript::FreeStyleMode};
            (scene.menu().*open_mode[mode])();
            scene.CloseAd();
            scene.Run(0.1f);
            Transform* video =
                scene.menu().episodes[static_cast<std::size_t>(mode)]->transform().Find("WatchVideoNextLevel");
            ASSERT_TRUE(video);
            EXPECT_EQ(video->gameObject().activeInHierarchy(), open < 10);
            GameObject* focus = EventSystem::current().currentSelectedGameObject();
            EXPECT_EQ(focus ? focus->name() : "<none>", "Level" + std::to_string(open));
            // Leaves the grid again, so that the next mode is opened from the mode selection and
            // not on top of this one.
            scene.menu().BackToModes();
            scene.Run(0.1f);
        }
    }
}

}  // namespace
