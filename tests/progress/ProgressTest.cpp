/*
 * Checks the stored progress values and the static run state through their accessors: defaults,
 * coin arithmetic, unlock counters, key patterns, per-mode tables and objective texts. Stored
 * values go through whichever PrefStore is installed, so the fixture puts an in-memory one in
 * place before a test and returns the former one afterwards. Run state lives in static variables
 * outside the store and therefore needs its own reset. One snapshot of it is taken during static
 * initialisation, so the values the program starts with can be compared with those a reset leaves.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/services/PrefStore.h"
#include "progress/Constant.h"
#include "progress/Constants.h"

using engine::PrefStore;

namespace {

// Gives a test its own empty store. GoogleTest builds a new fixture object per test, so `previous`
// only has to bridge one SetUp and TearDown pair.
struct ProgressTest : ::testing::Test {
    std::unique_ptr<PrefStore> previous;
    void SetUp() override {
        previous = PrefStore::Install(PrefStore::OpenInMemory());
        // Swapping the store does not touch static variables. Without this call the 7 that
        // ModeTable writes through CurrentLevelOf would still be there for the next test in the
        // same process.
        Constant::ResetRunState();
    }
    void TearDown() override { PrefStore::Install(std::move(previous)); }
    PrefStore& store() { return PrefStore::Instance(); }
};

// The order matters: the getters run first and the key check comes last, so a getter that wrote
// its default back to the store would fail here.
TEST_F(ProgressTest, AFreshInstallReadsEveryDefaultWithoutCreatingKeys) {
    EXPECT_EQ(Constant::GetCoins(), 4500);
    EXPECT_EQ(Constant::getDeadlyUnlockedLevels(), 1);
    EXPECT_EQ(Constant::getDeathRaceUnlockedLevels(), 1);
    EXPECT_EQ(Constant::getStuntRaceUnlockedLevels(), 1);
    EXPECT_EQ(Constant::getMudRaceUnlockedLevels(), 1);
    EXPECT_EQ(Constant::getFreeStyleUnlockedLevels(), 1);
    EXPECT_FALSE(Constant::GetMusicStatus());
    EXPECT_FALSE(Constant::GetSoundStatus());
    // This flag reads 1 on a fresh install, where the daily ladder is still offered, and a claim
    // stores 0. The name suggests the opposite sense, so go by the values.
    EXPECT_EQ(Kestrel::Constants::GetDailyBonusDontShowAgain(), 1);
    EXPECT_EQ(Kestrel::Constants::GetDailyBonusNumber(), 0);
    EXPECT_EQ(Kestrel::Constants::GetDailyBonusLastTime(), "");
    for (const char* key : {"Coins", "deadlyUnlockedLevels", "MenuMusic", "Sound", "DAILY_BONUS_DONT_SHOW_AGAIN",
                            "DAILY_BONUS_NUMBER_", "DAILY_BONUS_LAST_TIME_"})
        EXPECT_FALSE(store().HasKey(key)) << key;
}

TEST_F(ProgressTest, CoinsAreReadModifyWrittenFromTheDefault) {
    // With no stored balance the sum starts from the default: 4500 + 1000 = 5500, and the result
    // is written under the key.
    Constant::AddCoins(1000);
    EXPECT_EQ(store().GetInt("Coins", 0), 5500);
    // Removing the key makes the spend start from the default too, not from 5500: 4500 - 3000 =
    // 1500.
    store().DeleteKey("Coins");
    Constant::SpendCoins(3000);
    EXPECT_EQ(store().GetInt("Coins", 0), 1500);
    // A balance never wraps around.
    store().SetInt("Coins", 2147483000);
    // The true sum is 2147484000, which is 353 above the largest 32-bit int, so the balance has to
    // stop at 2147483647.
    Constant::AddCoins(1000);
    EXPECT_EQ(Constant::GetCoins(), 2147483647);
}

TEST_F(ProgressTest, UnlockAddersAddToTheStoredCounter) {
    // Despite their names these setters add their argument to the counter. A missing counter
    // counts as 1, so the first call stores 1 + 1 = 2 and the second makes it 3; the deadly
    // counter goes from 1 to 1 + 3 = 4.
    Constant::setStuntRaceUnlockedLevels(1);
    EXPECT_EQ(store().GetInt("stuntraceUnlockedLevels", 0), 2);
    Constant::setStuntRaceUnlockedLevels(1);
    Constant::setDeadlyUnlockedLevels(3);
    EXPECT_EQ(Constant::getStuntRaceUnlockedLevels(), 3);
    EXPECT_EQ(Constant::getDeadlyUnlockedLevels(), 4);
    Constant::setFreeStyleUnlockedLevels(1);
    Constant::setMudRaceUnlockedLevels(1);
    Constant::setDeathRaceUnlockedLevels(1);
    EXPECT_EQ(store().GetInt("FreeStyleUnlockedLevels", 0), 2);
    EXPECT_EQ(store().GetInt("mudraceUnlockedLevels", 0), 2);
    EXPECT_EQ(store().GetInt("deathraceUnlockedLevels", 0), 2);
}

// The getters return true when the switch is off, and only a stored 1 means off. A missing key, 0,
// 2 and -1 all leave the sound on, so the values cannot be treated as a plain non-zero test.
TEST_F(ProgressTest, MusicAndSoundSwitchesAreOnlyOffForExactlyOne) {
    const struct {
        bool present;
        int stored;
        bool off;
    } cases[] = {{false, 0, false}, {true, 0, false}, {true, 1, true}, {true, 2, false}, {true, -1, false}};
    for (const auto& c : cases) {
        // Clearing both keys stops a value from the previous row from leaking into the row that
        // tests a missing key.
        store().DeleteKey("MenuMusic");
        store().DeleteKey("Sound");
        if (c.present) {
            Constant::SetMusicStatus(c.stored);
            Constant::SetSoundStatus(c.stored);
        }
        EXPECT_EQ(Constant::GetMusicStatus(), c.off) << c.stored;
        EXPECT_EQ(Constant::GetSoundStatus(), c.off) << c.stored;
    }
    Constant::SetRateUsStatus(1);
    EXPECT_EQ(store().GetInt("RateUs", 0), 1);
}

TEST_F(ProgressTest, KeyPatternsAndMomentAccessors) {
    // The first argument is raised by one in the key while the second is written as it is: (3, 7)
    // gives "STARS_4_7". Car lock keys use their number unchanged, starting at 0.
    EXPECT_EQ(Constant::StarsKey(0, 3), "STARS_1_3");
    EXPECT_EQ(Constant::StarsKey(0, 30), "STARS_1_30");
    EXPECT_EQ(Constant::StarsKey(3, 7), "STARS_4_7");
    EXPECT_EQ(Constant::CarLockKey(0), "CarLock0");
    EXPECT_EQ(Constant::CarLockKey(12), "CarLock12");

    // Moments are kept as text. The setters must store the string exactly as given, minus sign
    // included, without reading it as a number.
    Kestrel::Constants::SetMudRaceUnlockTime("-8584975396854775808");
    EXPECT_TRUE(store().HasKey(Kestrel::Constants::MUD_UNLOCK_TIME));
    EXPECT_EQ(store().GetString("MUD_UNLOCK_TIME_"), "-8584975396854775808");
    Kestrel::Constants::SetHourlyBonusLastTime("x");
    Kestrel::Constants::SetDailyBonusLastTime("y");
    Kestrel::Constants::SetDailyBonusNumber(4);
    Kestrel::Constants::SetDailyBonusDontShowAgain(0);
    EXPECT_EQ(store().GetString("HOURLY_BONUS_LAST_TIME_"), "x");
    EXPECT_EQ(Kestrel::Constants::GetDailyBonusLastTime(), "y");
    EXPECT_EQ(store().GetInt("DAILY_BONUS_NUMBER_", 0), 4);
    EXPECT_EQ(Kestrel::Constants::GetDailyBonusDontShowAgain(), 0);
}

// The run state as the program started, taken while the test program is being initialised,
// before any test (or the fixture's reset) could touch it.
struct RunState {
    int modeID, Selected_Level, currentLevel;
    // Slot i holds the level of mode i + 1. Mode 0 has no slot here.
    int levelOf[5];
    bool Isnext, isFreeStyleMode, islevelComplete, isShielded;
    std::string CurrentScene;
    static RunState Now() {
        // The values follow the order in which the members are declared, so a new member must be
        // added at the same position in both lists. The empty braces zero `levelOf` until the loop
        // below fills it.
        RunState r{Constant::modeID,      Constant::Selected_Level,  Constant::currentLevel,    {},
                   Constant::Isnext,      Constant::isFreeStyleMode, Constant::islevelComplete, Constant::isShielded,
                   Constant::CurrentScene};
        for (int mode = 1; mode < 6; ++mode) r.levelOf[mode - 1] = Constant::CurrentLevelOf(mode);
        return r;
    }
};
const RunState kAtProgramStart = RunState::Now();

// SetUp has already reset the state when this runs, so Now() shows what a reset leaves and the
// constant shows what the static initialisers gave. Changing a starting value in only one of the
// two places fails here.
TEST_F(ProgressTest, RunStateStartsAsAProgramStartWithoutTheMenuLeavesIt) {
    // At program start, and again after a reset (which every other test relies on).
    for (const RunState& state : {kAtProgramStart, RunState::Now()}) {
        EXPECT_EQ(state.modeID, 0);
        EXPECT_EQ(state.Selected_Level, 0);
        EXPECT_EQ(state.currentLevel, 1);
        for (int mode = 1; mode < 6; ++mode) EXPECT_EQ(state.levelOf[mode - 1], 0) << mode;
        EXPECT_FALSE(state.Isnext);
        EXPECT_FALSE(state.isFreeStyleMode);
        EXPECT_FALSE(state.islevelComplete);
        EXPECT_FALSE(state.isShielded);
        EXPECT_TRUE(state.CurrentScene.empty());
    }
}

TEST_F(ProgressTest, ModeTable) {
    const struct {
        int mode;
        const char* scene;
        const char* word;
        const char* unlockedKey;
    } modes[] = {{0, "GamePlay", "ArenaMode", "Level"},
                 {1, "GamePlay_whirlpool", "WhirlPoolMode", "deadlyUnlockedLevels"},
                 {2, "GamePlay_DeathRace", "DeathRaceMode", "deathraceUnlockedLevels"},
                 {3, "GamePlay_StuntMode", "StuntRaceMode", "stuntraceUnlockedLevels"},
                 {4, "GamePlay_MudRacing", "", "mudraceUnlockedLevels"},
                 {5, "GamePlay_FreeStyle", "FreeStyleMode", "FreeStyleUnlockedLevels"}};
    for (const auto& m : modes) {
        EXPECT_EQ(Constant::SceneOfMode(m.mode), m.scene);
        EXPECT_EQ(Constant::AnalyticsWord(m.mode), m.word);
        EXPECT_EQ(Constant::UnlockedLevelsKey(m.mode), m.unlockedKey);
    }
    // CurrentLevelOf returns a reference to the mode's own variable, so assigning through it
    // changes currentLevelDeathRace for mode 2.
    Constant::CurrentLevelOf(2) = 7;
    EXPECT_EQ(Constant::currentLevelDeathRace, 7);
    // An out-of-range mode never indexes past the tables.
    EXPECT_EQ(Constant::SceneOfMode(9), "GamePlay");
    // The fallbacks differ: an unknown mode gets the scene of mode 0 but an empty analytics word.
    EXPECT_EQ(Constant::AnalyticsWord(-1), "");
    EXPECT_EQ(Constant::HomeScreen, "MainMenu");
    EXPECT_EQ(Constant::LoadingScreen, "Loading");
}

// ObjectiveText returns a pointer that is null when the mode has no text for the level, so callers
// must check before they dereference it. Levels count from 1, and the last valid level depends on
// the mode: level 11 exists in mode 0 but not in mode 5.
TEST_F(ProgressTest, ObjectiveTexts) {
    EXPECT_EQ(*Constant::ObjectiveText(0, 1), "Get ready for the real car wars! Eliminate your opponents");
    // This compares addresses, not wording: levels 10 and 11 of mode 0 share one string object.
    EXPECT_EQ(Constant::ObjectiveText(0, 11), Constant::ObjectiveText(0, 10));
    EXPECT_EQ(Constant::ObjectiveText(3, 12), &Constant::ObjectiveLvl10);
    EXPECT_EQ(Constant::ObjectiveText(4, 13), &Constant::ObjectiveLvl11);
    EXPECT_EQ(*Constant::ObjectiveText(5, 7), "Earn 3700 points and Do a 360 flip");
    EXPECT_EQ(Constant::ObjectiveText(5, 11), nullptr);
    EXPECT_EQ(Constant::ObjectiveText(0, 14), nullptr);
    EXPECT_EQ(Constant::ObjectiveText(2, 0), nullptr);
}

}  // namespace
