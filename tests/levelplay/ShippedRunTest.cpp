/*
 * Plays the shipped gameplay screens without drawing and checks which level a win is credited to,
 * where NEXT leads and what a pause does at the finish. Open loads a mode's real scene, closes the
 * objective and lets 30 frames pass; Win moves the truck or wrecks the opponents until the HUD
 * reports an outcome, then waits for the result dialog, which PressNext needs. Progress lands in
 * an in-memory PrefStore, while mode, level and flags sit in static Constant fields that the
 * fixture resets on both sides of a test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "combat/HealthScript.h"
#include "combat/LevelCompleteTrigger.h"
#include "combat/RaceProgress.h"
#include "content/GamePlayScene.h"
#include "data/GameData.h"
#include "data/LevelFile.h"
#include "data/ScopedDataRoot.h"
#include "levelplay/GamePlayHud.h"
#include "levelplay/LevelLoader.h"
#include "platform/app/App.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/physics/RigidBody.h"
#include "platform/services/PrefStore.h"
#include "progress/Constant.h"
#include "run/TimeScaleControl.h"
#include "support/TempDir.h"

using namespace engine;

namespace {

// A shipped gameplay screen, won the way a player wins it: the finish volume of a race, the
// opponents wrecked in an arena; then NEXT on the result dialog.
struct ShippedRun : ::testing::Test {
    // Declared before the engine and so destroyed after it: whatever the engine tears down still
    // finds this store.
    PrefStore::Scope store{PrefStore::OpenInMemory()};
    Engine engine;

    ShippedRun() {
        engine.framesDrawn = false;
        Constant::ResetRunState();
        TimeScaleControl::Reset();
        GamePlayScene::Register();
        // This loading screen leads nowhere by itself, so after NEXT the tests read the
        // destination from Constant::CurrentScene.
        SceneManager::RegisterScene(Constant::LoadingScreen, [](Scene&) { GameObject::Create("Loading"); });
        SceneManager::RegisterScene(Constant::HomeScreen, [](Scene&) { GameObject::Create("Menu"); });
    }
    ~ShippedRun() override {
        Constant::ResetRunState();
        TimeScaleControl::Reset();
    }
    static PrefStore& Prefs() { return PrefStore::Instance(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Tick(App::kFixedFrameSeconds);
    }
    GamePlayHud& Open(int mode, int level) {
        // The level can be corrected while the scene loads, so read Selected_Level back after
        // Open: kLevelsPerMode + 1 becomes kLevelsPerMode.
        Constant::modeID = mode;
        Constant::Selected_Level = level;
        Constant::CurrentScene = Constant::SceneOfMode(mode);
        SceneManager::LoadScene(Constant::SceneOfMode(mode));
        Frames(1);
        GamePlayHud& hud = *GamePlayHud::Current();
        hud.CloseObjectiveDialog();
        Frames(30);
        return hud;
    }
    // A race's finish counts once its check lines are passed: the truck is put through each,
    // in order, from behind it to ahead of it.
    void PassCheckLines() {
        RaceProgress* race = RaceProgress::Current();
        GameObject* truck = LevelLoader::Player();
        if (!race || !truck) return;
        for (const Handle<GameObject>& line : race->lines)
            for (const float along : {-3.f, 3.f}) {
                // For a line at z 50 facing up the z axis, the truck is put at 47 and then at 53.
                // Two frames at each let the race see it on both sides.
                Vector3 at = line->transform().position() + line->transform().forward() * along;
                at.y = truck->transform().position().y;
                truck->transform().rotation(line->transform().rotation());
                truck->transform().position(at);
                Frames(2);
            }
    }
    void Win(GamePlayHud& hud) {
        PassCheckLines();
        // Repeats because an arena can bring its opponents in waves: a later round finds those
        // that have come since. The limit of 60 rounds ends a run that is not being won.
        for (int second = 0; second < 60 && hud.outcome() == GamePlayHud::Outcome::None; ++second) {
            if (auto* finish = GameObject::FindObjectOfType<LevelCompleteTrigger>()) {
                GameObject* truck = LevelLoader::Player();
                truck->transform().position(finish->transform().position());
            }
            for (GameObject* enemy : GameObject::FindGameObjectsWithTag("Enemy"))
                if (auto* health = enemy->GetComponent<HealthScript>()) health->Damage(1e6f, false);
            Frames(60);
        }
        // A failed ASSERT leaves this helper and not the test, so the caller goes on with its own
        // checks.
        ASSERT_EQ(hud.outcome(), GamePlayHud::Outcome::Won);
        Frames(60 * 12);  // the closing shot and the result dialog
    }
    // The result dialog comes up on NEXT: Enter presses it.
    void PressNext(GamePlayHud& hud) {
        ASSERT_TRUE(hud.NextButton && hud.NextButton->activeInHierarchy());
        for (const bool down : {true, false}) {
            Input::BeginFrame();
            Input::SetKey(Key::Enter, down);
            Frames(1);
        }
        Frames(2);
    }
};

TEST_F(ShippedRun, NextAfterAModesLastLevelGoesToTheModeSelectionAndStoresNoLevelPastIt) {
    // The deadly arena (open from the start) and the mud race while the arena is below level 5.
    for (const int mode : {1, 4}) {
        SCOPED_TRACE("mode " + std::to_string(mode));
        // With the last level already unlocked, a win that wrongly unlocked one more would show as
        // kLevelsPerMode + 1.
        Prefs().SetInt(Constant::UnlockedLevelsKey(mode), LevelFile::kLevelsPerMode);
        GamePlayHud& hud = Open(mode, LevelFile::kLevelsPerMode);
        Win(hud);
        PressNext(hud);
        EXPECT_EQ(Constant::CurrentScene, Constant::HomeScreen) << "the loading screen leads to the menu";
        EXPECT_TRUE(Constant::Isnext) << "the menu opens on the mode selection";
        EXPECT_EQ(Prefs().GetInt(Constant::UnlockedLevelsKey(mode), 0), LevelFile::kLevelsPerMode);
        EXPECT_FALSE(Prefs().HasKey(Constant::StarsKey(mode, LevelFile::kLevelsPerMode + 1)));
        Constant::ResetRunState();
    }
}

TEST_F(ShippedRun, AnOutOfRangeLevelIsPlayedAndCreditedAsTheLevelTheLoaderPlays) {
    Prefs().SetInt(Constant::UnlockedLevelsKey(4), LevelFile::kLevelsPerMode);
    GamePlayHud& hud = Open(4, LevelFile::kLevelsPerMode + 1);
    EXPECT_EQ(Constant::Selected_Level, LevelFile::kLevelsPerMode);
    Win(hud);
    EXPECT_EQ(Prefs().GetInt(Constant::UnlockedLevelsKey(4), 0), LevelFile::kLevelsPerMode);
    EXPECT_FALSE(Prefs().HasKey(Constant::StarsKey(4, LevelFile::kLevelsPerMode + 1)));
}

TEST_F(ShippedRun, ARefusedLevelFileIsCreditedAsTheLevelActuallyPlayed) {
    // A copy of the shipped data with the stunt race's third level broken.
    test::TempDir data;
    std::filesystem::copy(GameData::Root(), data.path(), std::filesystem::copy_options::recursive);
    // Cutting the root and its separator off the front leaves a relative path, which the join
    // needs: an absolute one would replace the temporary folder. The unnamed stream closes at the
    // end of the statement, so the broken file is complete before the level loads.
    std::ofstream(data.path() / LevelFile::Path(3, 3).substr(GameData::Root().size() + 1)) << "{ broken";
    // Declared after the folder and so destroyed first: the data root stops pointing there before
    // the folder object goes.
    ScopedDataRoot root(data.path().string());
    // Level 3 is the highest unlocked, so a win credited to it would show here as a 4.
    Prefs().SetInt(Constant::UnlockedLevelsKey(3), 3);
    GamePlayHud& hud = Open(3, 3);
    Win(hud);
    EXPECT_GT(Prefs().GetInt(Constant::StarsKey(3, 1), 0), 0) << "level 1 was played";
    EXPECT_FALSE(Prefs().HasKey(Constant::StarsKey(3, 3)));
    EXPECT_EQ(Prefs().GetInt(Constant::UnlockedLevelsKey(3), 0), 3) << "level 3 was not won";
}

TEST_F(ShippedRun, APauseDuringTheFinishSlowDownHoldsTheClosingShotAndTheResult) {
    GamePlayHud& hud = Open(3, 1);
    const auto escape = [this] {
        for (const bool down : {true, false}) {
            Input::BeginFrame();
            Input::SetKey(Key::Escape, down);
            Frames(1);
        }
    };
    auto* finish = GameObject::FindObjectOfType<LevelCompleteTrigger>();
    ASSERT_TRUE(finish);
    PassCheckLines();
    LevelLoader::Player()->transform().position(finish->transform().position());
    // Stops at the first frame that reports the finish, so the pause falls before the closing shot
    // and the result.
    for (int frame = 0; frame < 30 && !Constant::islevelComplete; ++frame) Frames(1);
    ASSERT_TRUE(Constant::islevelComplete) << "the truck is in the finish volume";
    escape();
    ASSERT_TRUE(hud.PauseDialog->activeInHierarchy());
    // The same 480 frames that bring the result after resuming must bring nothing during the
    // pause.
    Frames(60 * 8);
    EXPECT_EQ(hud.outcome(), GamePlayHud::Outcome::None) << "the win waits for the player";
    EXPECT_FALSE(hud.LevelComplete->activeInHierarchy());
    EXPECT_TRUE(hud.PauseDialog->activeInHierarchy());
    escape();
    Frames(60 * 8);
    EXPECT_EQ(hud.outcome(), GamePlayHud::Outcome::Won);
    EXPECT_TRUE(hud.LevelComplete->activeInHierarchy());
    EXPECT_FALSE(hud.PauseDialog->activeInHierarchy());
}

}  // namespace
