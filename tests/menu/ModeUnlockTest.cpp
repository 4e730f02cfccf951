/*
 * Checks when the locked mode cards of the menu become pressable. Tests store the level counts,
 * launch, press Play and run frames, since Play starts the checks and a first opening takes about
 * three seconds. The card's button and its lock overlay are watched separately, because they can
 * disagree while an opening is under way. The last tests cover the messages on locked cards and
 * the calls that grant a level.
 */
#include "menu/MenuTestScene.h"

using namespace engine;

namespace {

struct ModeUnlockTest : ::testing::Test {
    MenuTestScene scene;
    MainMenuScript& menu() { return scene.menu(); }
    // Asks the card, the overlay's parent, and not the overlay: a card can have its lock hidden
    // and still refuse presses.
    bool Open(const Handle<GameObject>& overlay) { return MenuTestScene::CardOf(overlay).interactable(); }
    // Call it before Launch, so that the menu is built over these counts.
    void Store(int level, int deadly, int deathRace, int stunt) {
        scene.prefs().SetInt(Constant::level, level);
        scene.prefs().SetInt(Constant::deadlyUnlockedLevels, deadly);
        scene.prefs().SetInt(Constant::deathraceUnlockedLevels, deathRace);
        scene.prefs().SetInt(Constant::stuntraceUnlockedLevels, stunt);
    }
};

TEST_F(ModeUnlockTest, AFreshInstallKeepsTheProgressModesLockedAndTheArenaAndDeadlyOpen) {
    scene.Launch();
    menu().Play();
    // Longer than the three seconds an opening takes, so one started by mistake would have
    // finished and would show up below.
    scene.Run(4.f);
    EXPECT_FALSE(Open(menu().deathraceLocked));
    EXPECT_FALSE(Open(menu().stuntraceLocked));
    EXPECT_FALSE(Open(menu().FreeStyleLocked));
    EXPECT_TRUE(MenuTestScene::Up(menu().deathraceLocked));
    for (const char* key : {"DeathRaceModeUnlockingVisible", "StuntRaceUnlocked", "StuntRaceModeUnlockingVisible",
                            "FreeStyleUnlocked", "FreeStyleModeUnlockingVisible", "MudRaceUnlocked"})
        EXPECT_FALSE(scene.prefs().HasKey(key)) << key << ": the checks write nothing while locked";
    // The deadly mode opens from the start (scene data); the arena has no lock at all.
    EXPECT_FALSE(MenuTestScene::Up(menu().deadlyLocked));
    EXPECT_TRUE(Open(menu().deadlyLocked));
}

TEST_F(ModeUnlockTest, ArenaLevelFiveOpensTheDeathRaceAfterThreeSecondsThenAtOnceOnLaterVisits) {
    Store(5, 1, 1, 1);
    scene.Launch();
    menu().Play();
    EXPECT_FALSE(MenuTestScene::Up(menu().deathraceLocked)) << "its opening key is always set";
    EXPECT_FALSE(Open(menu().deathraceLocked));
    // 2.9 s and then 0.2 s more put the checks at 174 and 186 frames, one on each side of the 3 s
    // mark.
    scene.Run(2.9f);
    EXPECT_FALSE(Open(menu().deathraceLocked));
    scene.Run(0.2f);
    EXPECT_TRUE(Open(menu().deathraceLocked));
    EXPECT_EQ(scene.prefs().GetInt("DeathRaceModeUnlockingVisible"), 1);
    EXPECT_EQ(scene.prefs().GetInt("DeathRaceUnlocked"), 1);

    // Reopen keeps the store, where the opening is marked as shown. No frame runs after Play, so
    // the card must be open at once.
    scene.Reopen();
    scene.menu().Play();
    EXPECT_TRUE(Open(scene.menu().deathraceLocked)) << "shown once: later visits open it at once";
}

TEST_F(ModeUnlockTest, TheStuntRaceAndFreeStylePlayTheirPadlocksAtTheirThresholds) {
    struct Case {
        int level, deadly, deathRace, stunt;
        bool stuntOpens, freeStyleOpens;
    };
    // The first two rows differ only in the deadly count: 2 opens the stunt race, 1 leaves it
    // shut. The third opens both modes with arena level 10 and the other counts at 1; the fourth
    // does so with the arena only at 4.
    for (const Case c : {Case{5, 2, 2, 1, true, false}, Case{5, 1, 2, 1, false, false}, Case{10, 1, 1, 1, true, true},
                         Case{4, 4, 2, 2, true, true}}) {
        // Packs the row into one number for the failure message: 5, 2, 2, 1 reads as 5221.
        SCOPED_TRACE(c.level * 1000 + c.deadly * 100 + c.deathRace * 10 + c.stunt);
        Constant::ResetRunState();
        // The store outlives Launch, so without this an opening shown in an earlier row would
        // count as seen and skip its padlock.
        for (const char* key : {"StuntRaceModeUnlockingVisible", "StuntRaceUnlocked", "FreeStyleModeUnlockingVisible",
                                "FreeStyleUnlocked", "DeathRaceModeUnlockingVisible"})
            scene.prefs().DeleteKey(key);
        Store(c.level, c.deadly, c.deathRace, c.stunt);
        scene.Launch();
        menu().Play();
        // Stops inside the opening, while the padlock plays and the overlay is still up; the
        // further second below takes it past the end.
        scene.Run(2.2f);
        if (c.stuntOpens) {
            EXPECT_TRUE(menu()
                            .stuntraceLocked->transform()
                            .GetChild(0)
                            ->gameObject()
                            .GetComponent<SpriteAnimation>()
                            ->enabled())
                << "the padlock frames play";
            EXPECT_TRUE(MenuTestScene::Up(menu().stuntraceLocked));
        }
        scene.Run(1.f);
        EXPECT_EQ(Open(menu().stuntraceLocked), c.stuntOpens);
        EXPECT_EQ(scene.prefs().GetInt("StuntRaceUnlocked"), c.stuntOpens ? 1 : 0);
        EXPECT_EQ(Open(menu().FreeStyleLocked), c.freeStyleOpens);
        EXPECT_EQ(scene.prefs().GetInt("FreeStyleModeUnlockingVisible"), c.freeStyleOpens ? 1 : 0);
        if (c.freeStyleOpens) {
            EXPECT_FALSE(MenuTestScene::Up(menu().FreeStyleLocked));
            EXPECT_FALSE(MenuTestScene::Up(menu().FreeStyleLockedButton)) << "both free-style locks go";
        }
    }
}

TEST_F(ModeUnlockTest, ReturningWithNextRunsTheChecksOnArrival) {
    Store(5, 1, 1, 1);
    // Set after the fixture's constructor, which resets the run state, and before Launch, so the
    // menu opens on the mode selection without Play.
    Constant::Isnext = true;
    scene.Launch();
    EXPECT_TRUE(MenuTestScene::Up(menu().ModeSelection));
    scene.Run(3.1f);
    EXPECT_TRUE(Open(menu().deathraceLocked));
}

TEST_F(ModeUnlockTest, ALockedModeExplainsItselfForThreeSecondsFromTheFirstPress) {
    scene.Launch();
    menu().Play();
    menu().StuntRacemessage();
    EXPECT_TRUE(MenuTestScene::Up(menu().stuntRaceToast));
    scene.Run(2.f);
    // The second press comes at 2 s. If it restarted the timer, the toast would still be up at 3.1
    // s.
    menu().StuntRacemessage();
    scene.Run(1.1f);
    EXPECT_FALSE(MenuTestScene::Up(menu().stuntRaceToast)) << "hidden 3 s after the first press";
    // Tapping the lock overlay is what shows it.
    MenuTestScene::ButtonOn(menu().deathraceLocked)->Press();
    EXPECT_TRUE(MenuTestScene::Up(menu().deathRaceToast));
}

TEST_F(ModeUnlockTest, TheLevelGrantsAddOneLevelToTheirMode) {
    scene.prefs().SetInt(Constant::stuntraceUnlockedLevels, 3);
    scene.Launch();
    menu().VideoWatchedForNextLevelStuntRace();
    EXPECT_EQ(scene.prefs().GetInt(Constant::stuntraceUnlockedLevels), 4);
    EXPECT_EQ(Constant::currentLevelStuntRace, 4);
    menu().StuntRaceMode();
    scene.Run(2.5f);
    // Grid 3 belongs to the stunt race; index 3 is the level 4 just granted, and index 4 must stay
    // shut.
    auto buttons = scene.LevelButtons(3);
    EXPECT_TRUE(buttons[3]->GetComponent<Button>()->interactable());
    EXPECT_FALSE(buttons[4]->GetComponent<Button>()->interactable());

    // This grant counts from the current level: 3 becomes 4 both here and in the store.
    Constant::currentLevel = 3;
    menu().UnlockNextLevel();
    EXPECT_EQ(scene.prefs().GetInt(Constant::level), 4);
    EXPECT_EQ(Constant::currentLevel, 4);
}

}  // namespace
