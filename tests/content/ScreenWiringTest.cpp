/*
 * Opens each gameplay mode's screen, then the menu with its garage, and lists the controller
 * fields that were left unset. Three tables pair a field's name with a check that reads it, and
 * Missing runs a table against a live controller, leaving out the names allowed to stay empty. The
 * gameplay test looks those names up by mode, while the menu test passes its exceptions directly.
 * Run state and time scale are shared between modes, so they are reset before and after each one.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "combat/StatsPointsAnimHandler.h"
#include "content/GamePlayScene.h"
#include "garage/CarSelectionScript.h"
#include "garage/ColorPicker.h"
#include "levelplay/GamePlayHud.h"
#include "menu/MenuTestScene.h"
#include "menu/levelContainer.h"
#include "platform/app/App.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/SceneManager.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "presentation/CameraShake.h"
#include "presentation/SpriteAnimation.h"
#include "run/TimeScaleControl.h"

using namespace engine;

// Every shipped screen opened as the game opens it, and every reference a designer would set
// on its controllers checked: a missing one is skipped silently at run time, so only here is
// it seen. What may stay empty is listed, with the reason, per mode.
namespace {

// The overloads of Set let one macro test different kinds of field; the field's type picks the
// overload.
template <class T>
bool Set(const Handle<T>& h) {
    return static_cast<bool>(h);
}
// An empty list counts as unset, and so does a list with a single empty handle in it: three
// handles with the second one empty give false.
template <class T>
bool Set(const std::vector<Handle<T>>& list) {
    if (list.empty()) return false;
    for (const auto& h : list)
        if (!h) return false;
    return true;
}
template <class T>
bool Set(const std::shared_ptr<T>& p) {
    return static_cast<bool>(p);
}

// std::function hides each lambda's own type, so checks on fields of different types fit in one
// vector.
template <class C>
using References = std::vector<std::pair<std::string, std::function<bool(const C&)>>>;
// Makes one table entry, using the field's spelling as its name: KT_REF(radar) gives "radar" and a
// lambda returning Set(c.radar). The name therefore follows the field when it is renamed, but the
// strings in the may-stay-empty sets do not and must be changed by hand. A field whose type
// matches no Set overload does not compile.
#define KT_REF(field)                                      \
    {                                                      \
#field, [](const auto& c) { return Set(c.field); } \
    }

// The table is built on the first call and shared afterwards. A new reference on the HUD is
// checked only once it has an entry here, and if some mode leaves it empty, its name also belongs
// in HudMayStayEmpty.
const References<GamePlayHud>& HudReferences() {
    static const References<GamePlayHud> refs = {
        KT_REF(boostEffectImage),
        KT_REF(FreeStyleStats),
        KT_REF(AirTimeText),
        KT_REF(PointsText),
        KT_REF(stuntAnimCam),
        KT_REF(followCamera),
        KT_REF(Objectivedialog),
        KT_REF(Objective),
        KT_REF(objective_no),
        KT_REF(gpControls),
        KT_REF(PauseDialog),
        KT_REF(TryFreeTruckCard),
        KT_REF(DaySkyBox),
        KT_REF(NightSkyBox),
        KT_REF(readyRaceImage),
        KT_REF(countdown),
        KT_REF(raceSound),
        KT_REF(startCam),
        KT_REF(TriggerPlane),
        KT_REF(HealthBar),
        KT_REF(BackMirrorButton),
        KT_REF(BackMirrorButtonTransparent),
        KT_REF(rateUs),
        KT_REF(LevelupDialog),
        KT_REF(CrowdSound),
        KT_REF(HighestScore),
        KT_REF(currentScorePanel),
        KT_REF(currentScoreText),
        KT_REF(rainEffect),
        KT_REF(CamShaking),
        KT_REF(radar),
        KT_REF(LevelComplete),
        KT_REF(LevelFail),
        KT_REF(minimap),
        KT_REF(farControl),
        KT_REF(extraPoints),
        KT_REF(WatchVideoButton),
        KT_REF(TryFreeTruckButton),
        KT_REF(NextButton),
        KT_REF(LevelEnemies),
        KT_REF(TotalJumps),
        KT_REF(pointsCount),
        KT_REF(totalCash),
        KT_REF(totalHits),
        KT_REF(inAirTextAnimation),
        KT_REF(DestructionPoint),
    };
    return refs;
}

const References<MainMenuScript>& MenuReferences() {
    static const References<MainMenuScript> refs = {
        KT_REF(menuCanvas),
        KT_REF(mmStuff),
        KT_REF(mainBackground),
        KT_REF(ModeSelection),
        KT_REF(levelSelection),
        KT_REF(episodes),
        KT_REF(AllLevels),
        KT_REF(VehicleSelection),
        KT_REF(CarSelectionStuff),
        KT_REF(carSelectionCanvas),
        KT_REF(Garage),
        KT_REF(garage_cheppy),
        KT_REF(Setting),
        KT_REF(SettingBG),
        KT_REF(SoundON),
        KT_REF(SoundOff),
        KT_REF(MusicON),
        KT_REF(MusicOFF),
        KT_REF(MenuMusic),
        KT_REF(rateUs),
        KT_REF(Exit_dialog),
        KT_REF(CoinsText),
        KT_REF(PlayerCoinsMainmenu),
        KT_REF(store),
        KT_REF(StoreCash),
        KT_REF(cashAnimation),
        KT_REF(crowdSound),
        KT_REF(UnlockLevelWatchVideoButton),
        KT_REF(deadlyLocked),
        KT_REF(deathraceLocked),
        KT_REF(stuntraceLocked),
        KT_REF(FreeStyleLocked),
        KT_REF(mudRaceLocked),
        KT_REF(FreeStyleLockedButton),
        KT_REF(lockedToast),
        KT_REF(deathRaceToast),
        KT_REF(stuntRaceToast),
        KT_REF(freeStyleToast),
        KT_REF(hourlyBonusDialog),
        KT_REF(hourlyBonusImageComponent),
        KT_REF(hourlyBonusTimer),
        KT_REF(backClosable),
    };
    return refs;
}

const References<CarSelectionScript>& GarageReferences() {
    static const References<CarSelectionScript> refs = {
        KT_REF(CarContainer),
        KT_REF(CarSelectionStuff),
        KT_REF(CarSelectionCanvas),
        KT_REF(mainMenuCamera),
        KT_REF(CarSelectionCamera),
        KT_REF(left_button),
        KT_REF(rightbutton),
        KT_REF(goButton),
        KT_REF(unlockdialog),
        KT_REF(UnlockThisCarButton),
        KT_REF(lockObject),
        KT_REF(tryThisTruckButton),
        KT_REF(Prices),
        KT_REF(CustomizeButton),
        KT_REF(EarnedCoins),
        KT_REF(enough_coinsDialog),
        KT_REF(partyPoppers),
        KT_REF(loadingScreenObject),
        KT_REF(vehicleSelection),
        KT_REF(colorPicker),
        KT_REF(picker),
        KT_REF(acclFiller),
        KT_REF(Healthfiller),
        KT_REF(speedFiller),
        KT_REF(accText),
        KT_REF(healthText),
        KT_REF(speedText),
        KT_REF(truckName),
        KT_REF(menuCanvas),
        KT_REF(levelSelection),
    };
    return refs;
}
#undef KT_REF

// Returns the names of unset fields in table order, so an empty result means that all is wired. A
// name in mayStayEmpty is never reported, whether its field is set or not, and a name there that
// matches no entry has no effect.
template <class C>
std::vector<std::string> Missing(const C& controller, const References<C>& refs,
                                 const std::set<std::string>& mayStayEmpty) {
    std::vector<std::string> missing;
    for (const auto& [name, set] : refs)
        if (!set(controller) && !mayStayEmpty.count(name)) missing.push_back(name);
    return missing;
}

// What a gameplay screen leaves empty on purpose, by mode.
const std::map<int, std::set<std::string>>& HudMayStayEmpty() {
    // Every mode: the level's own sky stands on day levels; the truck's RadarSystem draws the
    // radar, so there is no separate radar or minimap panel; no shipped level has rain.
    const std::set<std::string> all = {"DaySkyBox", "radar", "minimap", "rainEffect"};
    // Free style's stunt panels, points, start marker and read-outs exist on its screen only.
    const std::set<std::string> notFreeStyle = {"FreeStyleStats",     "AirTimeText",     "PointsText",
                                                "TriggerPlane",       "TotalJumps",      "pointsCount",
                                                "inAirTextAnimation", "DestructionPoint"};
    // Only the countdown modes (death race, stunt race, free style) film a start.
    const std::set<std::string> noCountdown = {"startCam"};
    // Merges the sets into one; a name that appears in several is kept once.
    auto join = [](std::initializer_list<std::set<std::string>> sets) {
        std::set<std::string> out;
        for (const auto& s : sets) out.insert(s.begin(), s.end());
        return out;
    };
    // Every mode the test loops over needs a key, because the test reads the map with at(), which
    // throws on a missing one. Mode 2 joins 4 and 8 names and so may leave 12 fields empty;
    // startCam is not among them and must be set. Mode 0 may leave that empty too, which makes 13,
    // while mode 5 is excused only the 4 common names.
    static const std::map<int, std::set<std::string>> empty = {
        {0, join({all, notFreeStyle, noCountdown})},
        {1, join({all, notFreeStyle, noCountdown})},
        {2, join({all, notFreeStyle})},
        {3, join({all, notFreeStyle})},
        {4, join({all, notFreeStyle, noCountdown})},
        {5, all},
    };
    return empty;
}

TEST(ScreenWiring, EveryGameplayScreenSetsEveryReferenceItsModeUses) {
    for (int mode = 0; mode < Constant::kModeCount; ++mode) {
        SCOPED_TRACE("mode " + std::to_string(mode));
        // Each mode gets its own in-memory store, so nothing saved under one mode carries over to
        // the next.
        PrefStore::Scope store(PrefStore::OpenInMemory());
        {
            // The inner block ends the engine's life before the run state and time scale are reset
            // below it.
            Engine engine;
            engine.framesDrawn = false;
            Constant::ResetRunState();
            TimeScaleControl::Reset();
            GamePlayScene::Register();
            // An empty scene is registered under the loading screen's name, so a load of that name
            // finds a builder that adds nothing.
            SceneManager::RegisterScene(Constant::LoadingScreen, [](Scene&) {});
            // Mode and level are static values, set after the reset, which could otherwise
            // overwrite them, and before the load, so that they are in place while the scene is
            // built.
            Constant::modeID = mode;
            Constant::Selected_Level = 1;
            SceneManager::LoadScene(Constant::SceneOfMode(mode));
            // One frame runs before the check, so references filled in during the first tick count
            // as set.
            engine.Tick(App::kFixedFrameSeconds);
            GamePlayHud* hud = GamePlayHud::Current();
            // A missing HUD ends the whole test, leaving later modes untried, whereas an unset
            // reference is only recorded and the loop goes on.
            ASSERT_TRUE(hud);
            // Comparing with an empty vector, instead of testing for emptiness, makes a failure
            // print the names of the unset fields.
            EXPECT_EQ(Missing(*hud, HudReferences(), HudMayStayEmpty().at(mode)), std::vector<std::string>{});
        }
        Constant::ResetRunState();
        TimeScaleControl::Reset();
    }
}

TEST(ScreenWiring, TheMenuAndTheGarageSetEveryReference) {
    MenuTestScene scene;
    scene.Launch();
    ASSERT_TRUE(MainMenuScript::instance);
    EXPECT_EQ(Missing(scene.menu(), MenuReferences(), {}), std::vector<std::string>{});
    auto* garage = GameObject::FindObjectOfType<CarSelectionScript>(true);
    ASSERT_TRUE(garage);
    // The garage goes back through the menu's own level selection.
    EXPECT_EQ(Missing(*garage, GarageReferences(), {"levelSelection"}), std::vector<std::string>{});
}

}  // namespace
