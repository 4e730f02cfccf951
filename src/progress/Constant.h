#pragma once

#include <string>

// Key names and accessors of the stored progress, plus the run state every screen shares.
// Run state lives in memory for the whole program run and is never stored.
class Constant {
public:
    // ---- stored keys (names as written in the save store; never change one: the players'
    // saves hold them, and tests/progress/StoredKeysTest.cpp pins each) ----
    static inline const std::string level = "Level";
    static inline const std::string MenuMusic = "MenuMusic";
    static inline const std::string Sound = "Sound";
    static inline const std::string RateUs = "RateUs";
    static inline const std::string deadlyUnlockedLevels = "deadlyUnlockedLevels";
    static inline const std::string deathraceUnlockedLevels = "deathraceUnlockedLevels";
    static inline const std::string stuntraceUnlockedLevels = "stuntraceUnlockedLevels";
    static inline const std::string mudraceUnlockedLevels = "mudraceUnlockedLevels";
    static inline const std::string FreeStyleUnlockedLevels = "FreeStyleUnlockedLevels";
    static inline const std::string TotalAirTime = "TotalAirTime";
    static inline const std::string FlipCount = "FlipCount";
    static inline const std::string JumpCount = "JumpCount";
    static inline const std::string SelectedCar = "SelectedCar";
    static inline const std::string Coins = "Coins";
    // The truck a level starts with, and a truck lent for one level by a rewarded video (0:
    // none); TrialLevel is 1 while the lent truck's level runs.
    static inline const std::string SelectedCarNo = "SelectedCarNo";
    static inline const std::string TryFreeTruck = "TryFreeTruck";
    static inline const std::string TrialLevel = "TrialLevel";
    static inline const std::string FreeStylePoints = "FreeStylePoints";
    // A mode opened (1), and its opening already shown with the padlock animation (1).
    static inline const std::string DeathRaceUnlocked = "DeathRaceUnlocked";
    static inline const std::string StuntRaceUnlocked = "StuntRaceUnlocked";
    static inline const std::string MudRaceUnlocked = "MudRaceUnlocked";
    static inline const std::string FreeStyleUnlocked = "FreeStyleUnlocked";
    static inline const std::string DeathRaceModeUnlockingVisible = "DeathRaceModeUnlockingVisible";
    static inline const std::string StuntRaceModeUnlockingVisible = "StuntRaceModeUnlockingVisible";
    static inline const std::string FreeStyleModeUnlockingVisible = "FreeStyleModeUnlockingVisible";
    // The sound player's own switches, beside the menu's Sound and MenuMusic.
    static inline const std::string MusicStatus = "MusicStatus";
    static inline const std::string SoundStatus = "SoundStatus";
    static inline const std::string ConsentAccepted = "ConsentAccepted";
    // Prefixes of the keys StarsKey and CarLockKey make.
    static inline const std::string StarsPrefix = "STARS_";
    static inline const std::string CarLockPrefix = "CarLock";
    // What the 3D scene may cost: "auto" (by the GL driver), "low", "medium" or "high".
    static inline const std::string GraphicsQuality = "GraphicsQuality";
    // The settings' two volume sliders, 0..1 (absent: 1). Beside the switches, not instead.
    static inline const std::string EffectsVolume = "EffectsVolume";
    static inline const std::string MusicVolume = "MusicVolume";
    // 1: the ads' banner and interstitial places are drawn as frames (for testers).
    static inline const std::string AdsPreview = "AdsPreview";
    // 1 once the first-run controls hint has been shown and has faded.
    static inline const std::string ControlsHintSeen = "ControlsHintSeen";

    static constexpr int defaultPlayerCoins = 4500;

    static int getDeadlyUnlockedLevels();
    static void setDeadlyUnlockedLevels(int adder);
    static int getDeathRaceUnlockedLevels();
    static void setDeathRaceUnlockedLevels(int adder);
    static int getStuntRaceUnlockedLevels();
    static void setStuntRaceUnlockedLevels(int adder);
    static int getMudRaceUnlockedLevels();
    static void setMudRaceUnlockedLevels(int adder);
    static int getFreeStyleUnlockedLevels();
    static void setFreeStyleUnlockedLevels(int adder);

    static void SetMusicStatus(int state);
    static bool GetMusicStatus();
    static void SetSoundStatus(int state);
    static bool GetSoundStatus();
    static void SetRateUsStatus(int state);

    // The balance: every read defaults to defaultPlayerCoins; credits and purchases are
    // read-modify-writes of "Coins".
    static int GetCoins();
    static void AddCoins(int amount);
    static void SpendCoins(int price);

    // "STARS_" + (mode + 1) + "_" + level; "CarLock" + index.
    static std::string StarsKey(int mode, int levelNumber);
    static std::string CarLockKey(int truckIndex);

    // ---- modes ----
    static constexpr int kModeCount = 6;
    static bool IsValidMode(int mode) { return mode >= 0 && mode < kModeCount; }
    // Scene of a mode; an unknown mode logs an error and falls back to the arena scene.
    static const std::string& SceneOfMode(int mode);
    // Word appended to the level analytics events; empty for the mud race and unknown modes.
    static const std::string& AnalyticsWord(int mode);
    // Stored counter of the mode's highest open level ("Level" for the arena).
    static const std::string& UnlockedLevelsKey(int mode);
    // The run-state field holding the mode's current level (the arena's for unknown modes).
    static int& CurrentLevelOf(int mode);
    // The objective text shown for a level, or nullptr when that level has none.
    static const std::string* ObjectiveText(int mode, int levelNumber);

    // ---- scenes ----
    static inline const std::string GameplayScreen = "GamePlay";
    static inline const std::string DeadlyScreen = "GamePlay_whirlpool";
    static inline const std::string DeathRaceScreen = "GamePlay_DeathRace";
    static inline const std::string StuntRaceScreen = "GamePlay_StuntMode";
    static inline const std::string MudRaceScreen = "GamePlay_MudRacing";
    static inline const std::string FreeStyleScreen = "GamePlay_FreeStyle";
    static inline const std::string HomeScreen = "MainMenu";
    static inline const std::string LoadingScreen = "Loading";

    // ---- run state ----
    static inline int modeID = 0;
    static inline int Selected_Level = 0;
    static inline int currentLevel = 1;
    static inline int currentLevelDeadly = 0;
    static inline int currentLevelDeathRace = 0;
    static inline int currentLevelStuntRace = 0;
    static inline int currentLevelMudRace = 0;
    static inline int currentLevelFreeStyle = 0;
    static inline std::string CurrentScene;
    static inline bool Isnext = false;
    static inline bool isFreeStyleMode = false;
    static inline int LevelObjectives = 0;
    static inline int EnemyTaskLevelBase = 0;
    static inline bool isShielded = false;
    static inline bool islevelComplete = false;

    // Puts every run-state field back to its program-start value (tests, a fresh run).
    static void ResetRunState();

    // ---- product settings: the links opened outside the game ----
    static inline const std::string Package_Name = "com.kestreltrucks.game";
    static inline const std::string More_App_URL = "https://www.kestreltrucks.com/games";
    static inline const std::string Fb_App_URL = "https://www.facebook.com/kestreltrucks";
    // The store's details-page address; the game's own page is this followed by Package_Name.
    static inline const std::string StoreDetailsUrl = "https://www.kestreltrucks.com/store/details?id=";
    static std::string StorePageUrl() { return StoreDetailsUrl + Package_Name; }

    // ---- objective texts ----
    static inline const std::string ObjectiveLvl1 = "Get ready for the real car wars! Eliminate your opponents";
    static inline const std::string ObjectiveLvl2 = "Destroy opponent Trucks and smash them";
    static inline const std::string ObjectiveLvl3 = "Demolish other trucks in the arena and smash them";
    static inline const std::string ObjectiveLvl4 = "Begin wars and Destroy every other Truck!!!";
    static inline const std::string ObjectiveLvl5 = "Destroy opponent Trucks and smash them";
    static inline const std::string ObjectiveLvl6 = "Get ready for the real Truck wars! Eliminate your opponents";
    static inline const std::string ObjectiveLvl7 = "Demolish other Trucks in the arena !!!!!";
    static inline const std::string ObjectiveLvl8 = "Get ready for the real Truck wars! Eliminate your opponents";
    static inline const std::string ObjectiveLvl9 = "Begin Truck wars and Destroy every other car";
    static inline const std::string ObjectiveLvl10 = "Destroy opponent Trucks and smash them";
    static inline const std::string ObjectiveLvl11 =
        "Begin your Demolition Derby Survival Challenge. Destroy opponent Trucks.";
    static inline const std::string ObjectiveFreeLvl1 = "Do some stunts and earn 1500 points";
    static inline const std::string ObjectiveFreeLvl2 = "Earn 2000 points to win the chalenge";
    static inline const std::string ObjectiveFreeLvl3 = "Show some thrilling skills and get 2500 points";
    static inline const std::string ObjectiveFreeLvl4 = "Do some stunts and earn 3000 points";
    static inline const std::string ObjectiveFreeLvl5 = "Show some thrilling skills and get 3500 points";
    static inline const std::string ObjectiveFreeLvl6 = "Time for real chalenge earn 3500 points and Do a long jump";
    static inline const std::string ObjectiveFreeLvl7 = "Earn 3700 points and Do a 360 flip";
    static inline const std::string ObjectiveFreeLvl8 =
        "Show some thrilling skills and get 3000 points and Do a long jump and a flip";
    static inline const std::string ObjectiveFreeLvl9 = "Earn 3500 points and Do a 360 flip and 2 long Jumps";
    static inline const std::string ObjectiveFreeLvl10 =
        "Time for real chalenge earn 3500 points and Do 2 long jumps and 2 360 Flips";
};
