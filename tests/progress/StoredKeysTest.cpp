/*
 * Compares the key constants with literal copies of the names found in saves, then checks which
 * unlock key belongs to which mode number. No store is opened, since only the spelling matters.
 * The literals are written out a second time on purpose: deriving them from the constants would
 * let both sides change together and the test would prove nothing.
 */
#include <gtest/gtest.h>

#include <string>

#include "progress/Constant.h"
#include "progress/Constants.h"

namespace {

// The players' saves hold these names: each is pinned to its stored spelling, so a rename
// in the code cannot orphan what a save already holds.
TEST(StoredKeysTest, EveryStoredKeyKeepsItsStoredSpelling) {
    // `key` refers to the constant itself, so the comparison reads the live value and copies
    // nothing.
    struct Pinned {
        const std::string& key;
        const char* stored;
    };
    // The identifier and the stored text are not always alike: `level` is stored as "Level", and
    // several bonus keys end in an underscore that their identifiers lack. The two prefixes are
    // only the start of a key, with numbers appended later. A new stored key needs a row here to
    // be covered.
    const Pinned pinned[] = {
        {Constant::level, "Level"},
        {Constant::MenuMusic, "MenuMusic"},
        {Constant::Sound, "Sound"},
        {Constant::RateUs, "RateUs"},
        {Constant::deadlyUnlockedLevels, "deadlyUnlockedLevels"},
        {Constant::deathraceUnlockedLevels, "deathraceUnlockedLevels"},
        {Constant::stuntraceUnlockedLevels, "stuntraceUnlockedLevels"},
        {Constant::mudraceUnlockedLevels, "mudraceUnlockedLevels"},
        {Constant::FreeStyleUnlockedLevels, "FreeStyleUnlockedLevels"},
        {Constant::TotalAirTime, "TotalAirTime"},
        {Constant::FlipCount, "FlipCount"},
        {Constant::JumpCount, "JumpCount"},
        {Constant::SelectedCar, "SelectedCar"},
        {Constant::Coins, "Coins"},
        {Constant::SelectedCarNo, "SelectedCarNo"},
        {Constant::TryFreeTruck, "TryFreeTruck"},
        {Constant::TrialLevel, "TrialLevel"},
        {Constant::FreeStylePoints, "FreeStylePoints"},
        {Constant::DeathRaceUnlocked, "DeathRaceUnlocked"},
        {Constant::StuntRaceUnlocked, "StuntRaceUnlocked"},
        {Constant::MudRaceUnlocked, "MudRaceUnlocked"},
        {Constant::FreeStyleUnlocked, "FreeStyleUnlocked"},
        {Constant::DeathRaceModeUnlockingVisible, "DeathRaceModeUnlockingVisible"},
        {Constant::StuntRaceModeUnlockingVisible, "StuntRaceModeUnlockingVisible"},
        {Constant::FreeStyleModeUnlockingVisible, "FreeStyleModeUnlockingVisible"},
        {Constant::EffectsVolume, "EffectsVolume"},
        {Constant::MusicVolume, "MusicVolume"},
        {Constant::ControlsHintSeen, "ControlsHintSeen"},
        {Constant::MusicStatus, "MusicStatus"},
        {Constant::SoundStatus, "SoundStatus"},
        {Constant::ConsentAccepted, "ConsentAccepted"},
        {Constant::StarsPrefix, "STARS_"},
        {Constant::CarLockPrefix, "CarLock"},
        {Kestrel::Constants::DAILY_BONUS_DONT_SHOW_AGAIN, "DAILY_BONUS_DONT_SHOW_AGAIN"},
        {Kestrel::Constants::DAILY_BONUS_NUMBER, "DAILY_BONUS_NUMBER_"},
        {Kestrel::Constants::DAILY_BONUS_LAST_TIME, "DAILY_BONUS_LAST_TIME_"},
        {Kestrel::Constants::HOURLY_BONUS_LAST_TIME, "HOURLY_BONUS_LAST_TIME_"},
        {Kestrel::Constants::MUD_UNLOCK_TIME, "MUD_UNLOCK_TIME_"},
    };
    // EXPECT_EQ does not stop the loop, so one run reports every key that differs.
    for (const Pinned& p : pinned) EXPECT_EQ(p.key, p.stored);
    // Each mode's highest open level, in mode order.
    const char* unlocked[] = {"Level",
                              "deadlyUnlockedLevels",
                              "deathraceUnlockedLevels",
                              "stuntraceUnlockedLevels",
                              "mudraceUnlockedLevels",
                              "FreeStyleUnlockedLevels"};
    // The loop runs to kModeCount but `unlocked` has six entries, so a new mode needs its key
    // added to the array in the same change.
    for (int mode = 0; mode < Constant::kModeCount; ++mode)
        EXPECT_EQ(Constant::UnlockedLevelsKey(mode), unlocked[mode]) << mode;
}

}  // namespace
