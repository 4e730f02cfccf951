/*
 * Reads and writes the stored progress through the preference store, and maps a mode number to its
 * scene, stored key, run-state field and texts. Counters and coins change through one saturating
 * add, so the default used for an absent key has to be the same when reading and when adding. The
 * mode lookups are tables indexed by mode number, so their entries must stay in one common order.
 * Run state is plain static fields, which ResetRunState puts back without touching the store.
 */
#include "progress/Constant.h"

#include <algorithm>
#include <array>
#include <climits>
#include <string_view>

#include "platform/core/Log.h"
#include "platform/services/PrefStore.h"
#include "progress/GameMode.h"

namespace {

engine::PrefStore& Store() { return engine::PrefStore::Instance(); }

// Stores the key's value moved by `delta`. Saturates rather than wraps: a wrapped balance
// would turn a fortune into a debt.
void AddToStored(std::string_view key, int defaultValue, long long delta) {
    // Summed in long long because the int sum could overflow before the clamp sees it: 2147483600
    // plus 100 is stored as 2147483647.
    const long long sum = static_cast<long long>(Store().GetInt(key, defaultValue)) + delta;
    Store().SetInt(key, static_cast<int>(std::clamp<long long>(sum, INT_MIN, INT_MAX)));
}

// The adder is added to what is stored, not stored in its place.
void AddToCounter(const std::string& key, int adder) { AddToStored(key, 1, adder); }

// Makes a mode fit to index the tables below. A bad one, such as 6 or -1, is logged under the
// caller's name `what` and becomes 0.
int ModeIndex(int mode, const char* what) {
    if (Constant::IsValidMode(mode)) return mode;
    engine::Log::Error(std::string(what) + ": unknown mode " + std::to_string(mode) + "; using the arena mode");
    return 0;
}

}  // namespace

// The default of 1 matches the one in AddToCounter: level 1 is open on a fresh save, and adding 1
// then stores 2.
int Constant::getDeadlyUnlockedLevels() { return Store().GetInt(deadlyUnlockedLevels, 1); }
// Despite the name, this and the setters below take an increment: passing 3 when 4 is stored
// leaves 7.
void Constant::setDeadlyUnlockedLevels(int adder) { AddToCounter(deadlyUnlockedLevels, adder); }
int Constant::getDeathRaceUnlockedLevels() { return Store().GetInt(deathraceUnlockedLevels, 1); }
void Constant::setDeathRaceUnlockedLevels(int adder) { AddToCounter(deathraceUnlockedLevels, adder); }
int Constant::getStuntRaceUnlockedLevels() { return Store().GetInt(stuntraceUnlockedLevels, 1); }
void Constant::setStuntRaceUnlockedLevels(int adder) { AddToCounter(stuntraceUnlockedLevels, adder); }
int Constant::getMudRaceUnlockedLevels() { return Store().GetInt(mudraceUnlockedLevels, 1); }
void Constant::setMudRaceUnlockedLevels(int adder) { AddToCounter(mudraceUnlockedLevels, adder); }
int Constant::getFreeStyleUnlockedLevels() { return Store().GetInt(FreeStyleUnlockedLevels, 1); }
void Constant::setFreeStyleUnlockedLevels(int adder) { AddToCounter(FreeStyleUnlockedLevels, adder); }

void Constant::SetMusicStatus(int state) { Store().SetInt(MenuMusic, state); }
// Only a stored 1 reads as on; an absent key or another number reads as off.
bool Constant::GetMusicStatus() { return Store().GetInt(MenuMusic, 0) == 1; }
void Constant::SetSoundStatus(int state) { Store().SetInt(Sound, state); }
bool Constant::GetSoundStatus() { return Store().GetInt(Sound, 0) == 1; }
void Constant::SetRateUsStatus(int state) { Store().SetInt(RateUs, state); }

int Constant::GetCoins() { return Store().GetInt(Coins, defaultPlayerCoins); }
// An absent balance counts as the starting coins, so on a fresh save adding 500 stores 5000, not
// 500.
void Constant::AddCoins(int amount) { AddToStored(Coins, defaultPlayerCoins, amount); }
// Widened before the sign is flipped, since negating INT_MIN does not fit in an int.
void Constant::SpendCoins(int price) { AddToStored(Coins, defaultPlayerCoins, -static_cast<long long>(price)); }

// The mode is written one higher than its index while the level goes in as given: mode 0, level 3
// makes "STARS_1_3".
std::string Constant::StarsKey(int mode, int levelNumber) {
    return StarsPrefix + std::to_string(mode + 1) + "_" + std::to_string(levelNumber);
}

std::string Constant::CarLockKey(int truckIndex) { return CarLockPrefix + std::to_string(truckIndex); }

const std::string& Constant::SceneOfMode(int mode) {
    // Entries stand in mode order. The array is sized by `kModeCount`, so raising that without
    // adding an entry leaves a null pointer at the end, which the return would dereference. The
    // same holds for the pointer tables in UnlockedLevelsKey and CurrentLevelOf.
    static const std::array<const std::string*, kModeCount> scenes = {
        &GameplayScreen, &DeadlyScreen, &DeathRaceScreen, &StuntRaceScreen, &MudRaceScreen, &FreeStyleScreen};
    return *scenes[static_cast<std::size_t>(ModeIndex(mode, "SceneOfMode"))];
}

const std::string& Constant::AnalyticsWord(int mode) {
    static const std::array<std::string, kModeCount> words = {
        "ArenaMode", "WhirlPoolMode", "DeathRaceMode", "StuntRaceMode", "", "FreeStyleMode"};
    // Static, so the reference returned for an unknown mode outlives the call. That case is not
    // logged here, unlike in the lookups that go through ModeIndex.
    static const std::string none;
    return IsValidMode(mode) ? words[static_cast<std::size_t>(mode)] : none;
}

const std::string& Constant::UnlockedLevelsKey(int mode) {
    static const std::array<const std::string*, kModeCount> keys = {&level,
                                                                    &deadlyUnlockedLevels,
                                                                    &deathraceUnlockedLevels,
                                                                    &stuntraceUnlockedLevels,
                                                                    &mudraceUnlockedLevels,
                                                                    &FreeStyleUnlockedLevels};
    return *keys[static_cast<std::size_t>(ModeIndex(mode, "UnlockedLevelsKey"))];
}

// Hands out the field itself, so assigning to the result changes the run state. With an unknown
// mode such a write lands on the arena's current level.
int& Constant::CurrentLevelOf(int mode) {
    static const std::array<int*, kModeCount> fields = {&currentLevel,          &currentLevelDeadly,
                                                        &currentLevelDeathRace, &currentLevelStuntRace,
                                                        &currentLevelMudRace,   &currentLevelFreeStyle};
    return *fields[static_cast<std::size_t>(ModeIndex(mode, "CurrentLevelOf"))];
}

const std::string* Constant::ObjectiveText(int mode, int levelNumber) {
    if (mode == GameMode::FreeStyle) {
        static const std::array<const std::string*, 10> free = {
            &ObjectiveFreeLvl1, &ObjectiveFreeLvl2, &ObjectiveFreeLvl3, &ObjectiveFreeLvl4, &ObjectiveFreeLvl5,
            &ObjectiveFreeLvl6, &ObjectiveFreeLvl7, &ObjectiveFreeLvl8, &ObjectiveFreeLvl9, &ObjectiveFreeLvl10};
        // Levels count from 1 and the table from 0: level 10 reads entry 9, while 0 and 11 have no
        // text.
        if (levelNumber < 1 || levelNumber > 10) return nullptr;
        return free[static_cast<std::size_t>(levelNumber - 1)];
    }
    if (!IsValidMode(mode)) return nullptr;
    // Shared by the valid modes other than free style. Levels 10, 11 and 12 show the same text, so
    // level 13 shows ObjectiveLvl11.
    static const std::array<const std::string*, 13> arena = {
        &ObjectiveLvl1,  &ObjectiveLvl2,  &ObjectiveLvl3, &ObjectiveLvl4, &ObjectiveLvl5,
        &ObjectiveLvl6,  &ObjectiveLvl7,  &ObjectiveLvl8, &ObjectiveLvl9, &ObjectiveLvl10,
        &ObjectiveLvl10, &ObjectiveLvl10, &ObjectiveLvl11};
    if (levelNumber < 1 || levelNumber > 13) return nullptr;
    return arena[static_cast<std::size_t>(levelNumber - 1)];
}

// Repeats the initial values given in the header, so a new run-state field needs its value in both
// places. The arena's current level starts at 1, those of the other modes at 0.
void Constant::ResetRunState() {
    modeID = 0;
    Selected_Level = 0;
    currentLevel = 1;
    currentLevelDeadly = currentLevelDeathRace = currentLevelStuntRace = currentLevelMudRace = currentLevelFreeStyle =
        0;
    CurrentScene.clear();
    Isnext = false;
    isFreeStyleMode = false;
    LevelObjectives = 0;
    EnemyTaskLevelBase = 0;
    isShielded = false;
    islevelComplete = false;
}
