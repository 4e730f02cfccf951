/*
 * Runs the gameplay HUD on a small test screen, from the objective and countdown through pausing
 * to the buttons that leave the run. Open stores mode and level in the shared Constant fields,
 * loads the screen and runs one frame of zero length; the tests then call HUD handlers or feed
 * keys, step the engine and read back dialogs, time scale, stored values and recorded events. The
 * fixture resets Constant and the time scale around a test but not between two Opens inside it, so
 * loops over cases carry state along.
 */
#include <gtest/gtest.h>

#include "RunScreen.h"
#include "combat/RadarSystem.h"
#include "levelplay/RunInfo.h"
#include "platform/core/LogCapture.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

using namespace engine;
using run_screen::Fixture;
using run_screen::Layout;

namespace {

TEST_F(Fixture, ACreatedRunStartsCleanAndSendsItsStartEvent) {
    // The fixture has already reset these, so they are dirtied here to look like leftovers of an
    // earlier run; opening the screen has to clear them.
    Constant::isShielded = true;
    Constant::islevelComplete = true;
    store().SetInt("FlipCount", 4);
    Layout layout;
    layout.mode = 3;
    Open(layout, 4);
    EXPECT_FALSE(Constant::isShielded);
    EXPECT_FALSE(Constant::islevelComplete);
    EXPECT_EQ(store().GetInt("FlipCount", -1), 0);
    EXPECT_TRUE(Saw("User_Started_LevelNo_4StuntRaceMode"));

    layout.mode = 4;
    // Both runs write to the same recorder, so the stunt race's start event must go before the
    // list can be expected empty.
    events->Clear();
    GamePlayHud& mud = Open(layout, 2);
    EXPECT_TRUE(events->events().empty()) << "the mud race sends no level events";
    EXPECT_EQ(mud.levelNo, "");
}

TEST_F(Fixture, TheObjectiveDialogShowsTheLevelsText) {
    struct Case {
        int mode, level;
        std::string text;
    };
    // Level 13 of mode 1 and level 14 of mode 0 share the text of the eleventh, while the heading
    // still gives the selected number, "LEVEL 13" and "LEVEL 14".
    for (const Case& c :
         {Case{0, 2, Constant::ObjectiveLvl2}, Case{1, 13, Constant::ObjectiveLvl11},
          Case{0, 14, Constant::ObjectiveLvl11}, Case{4, 3, "Win the mud race: reach the finish before your rival"}}) {
        Layout layout;
        layout.mode = c.mode;
        GamePlayHud& hud = Open(layout, c.level);
        EXPECT_TRUE(Active(hud.Objectivedialog)) << c.mode << "/" << c.level;
        EXPECT_EQ(hud.Objective->text(), c.text) << c.mode << "/" << c.level;
        EXPECT_EQ(hud.objective_no->text(), "LEVEL " + std::to_string(c.level));
    }
}

TEST_F(Fixture, RacesCountDownWithCameraCutsBeforeTheObjective) {
    Layout layout;
    layout.mode = 2;
    GamePlayHud& hud = Open(layout);
    EXPECT_FALSE(Active(hud.Objectivedialog));
    EXPECT_TRUE(Active(hud.readyRaceImage->gameObject()));
    // Times add up from the opening: the first camera is on at 2.1 s, the second has replaced it
    // at 4.1 s, and by 9.1 s the cuts are over and the objective is up.
    Run(2.1f);
    EXPECT_TRUE(Active(hud.startCam[0]));
    Run(2.f);
    EXPECT_FALSE(Active(hud.startCam[0]));
    EXPECT_TRUE(Active(hud.startCam[1]));
    Run(5.f);
    EXPECT_TRUE(Active(hud.Objectivedialog));
    EXPECT_EQ(hud.Objective->text(), "Beat your opponent in this 1 v 1 Derby Race");
    EXPECT_FALSE(Active(hud.readyRaceImage->gameObject()));
    for (const auto& cam : hud.startCam) EXPECT_FALSE(Active(cam));
}

// A player on a keyboard or gamepad starts, pauses and resumes a run without the pointer.
TEST_F(Fixture, KeysPressTheDialogsButtons) {
    // Down for one frame and up for the next, so that the second Enter below counts as a new press
    // and not as the first still held.
    const auto press = [this](Key key) {
        for (const bool down : {true, false}) {
            Input::BeginFrame();
            Input::SetKey(key, down);
            engine.Tick(0.02f);
        }
    };
    GamePlayHud& hud = Open(Layout{});
    press(Key::Enter);
    EXPECT_FALSE(Active(hud.Objectivedialog)) << "Enter plays";
    press(Key::Escape);
    ASSERT_TRUE(Active(hud.PauseDialog));
    press(Key::Enter);
    EXPECT_FALSE(Active(hud.PauseDialog)) << "Enter resumes";
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.f);
}

// Escape on a paused run leaves the game as RESUME does; over an ad card it closes only the card.
TEST_F(Fixture, TheBackKeyResumesAsResumeDoesAndLeavesAPauseUnderAnAdCard) {
    GamePlayHud& hud = Open(Layout{});
    hud.CloseObjectiveDialog();
    auto& radar = LevelLoader::Player()->AddComponent<RadarSystem>();
    // Must come before ShowRewardedAd: it creates the object behind AdUtility and loads a video to
    // show.
    Ads();
    PressKey(Key::Escape);
    ASSERT_TRUE(Active(hud.PauseDialog));
    EXPECT_FALSE(radar.Show);
    GoogleAdMobController::AdUtility->ShowRewardedAd("500 coins");
    ASSERT_TRUE(AdsSdk::Current().showing());
    engine.Tick(0.02f);
    PressKey(Key::Escape);
    EXPECT_FALSE(AdsSdk::Current().showing());
    EXPECT_TRUE(Active(hud.PauseDialog)) << "a pause is a pause whatever closes on top of it";
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.0001f);

    PressKey(Key::Escape);
    EXPECT_FALSE(Active(hud.PauseDialog));
    EXPECT_TRUE(radar.Show);
    EXPECT_TRUE(Saw("Resume_GamPlay"));
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.f);
}

TEST_F(Fixture, PauseHoldsTheGameAndTheBackKeyTogglesIt) {
    GamePlayHud& hud = Open(Layout{});
    hud.OnBackKey();
    EXPECT_FALSE(Active(hud.PauseDialog)) << "nothing before the objective dialog is closed";
    hud.CloseObjectiveDialog();
    EXPECT_FLOAT_EQ(hud.gameStartTime, Time::time());
    hud.OnBackKey();
    EXPECT_TRUE(Active(hud.PauseDialog));
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.0001f);
    EXPECT_TRUE(Saw("Pause_GamPlay"));
    hud.OnBackKey();
    EXPECT_FALSE(Active(hud.PauseDialog));
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.f);

    hud.OnBackKey();
    hud.OnResumePressed();
    EXPECT_TRUE(hud.isClosePauseDialog) << "the resume button leaves the back-key flag set";
    hud.OnBackKey();
    EXPECT_FALSE(Active(hud.PauseDialog));
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.f);
}

TEST_F(Fixture, TheBackKeyOnARunPausedByItsButtonResumesItOnce) {
    GamePlayHud& hud = Open(Layout{});
    StartDriving(hud);
    // Paused by the button, resumed by the key. A key press that resumed and at once paused again
    // would show as a second Pause_GamPlay event.
    GameObject::Find("PauseButton")->GetComponent<Button>()->Press();
    ASSERT_TRUE(Active(hud.PauseDialog));
    for (const bool down : {true, false}) {
        Input::BeginFrame();
        Input::SetKey(Key::Escape, down);
        engine.Tick(0.02f);
    }
    EXPECT_FALSE(Active(hud.PauseDialog));
    EXPECT_FALSE(TimeScaleControl::paused());
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.f);
    int pauses = 0;
    for (const auto& e : events->events()) pauses += e == "Pause_GamPlay";
    EXPECT_EQ(pauses, 1) << "the key sent no second pause";
}

TEST_F(Fixture, PauseWinsOverSlowMotionWhichComesBackOnResume) {
    GamePlayHud& hud = Open(Layout{});
    hud.CloseObjectiveDialog();
    TimeScaleControl::Request(0.4f);
    hud.OnPausePressed();
    // A request during a pause is remembered without being applied: the scale stays 0.0001, and
    // resume takes the latest request, 0.6, not the 0.4 asked for before the pause.
    TimeScaleControl::Request(0.6f);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.0001f);
    hud.OnResumePressed();
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.6f);
}

TEST_F(Fixture, RestartNextAndHomeLeaveThroughTheLoadingScreen) {
    struct Case {
        int mode, level, currentLevel;
        bool trial;
        void (GamePlayHud::*button)();
        std::string scene;
        int nextLevel;
        bool isNext;
    };
    // Next raises the level by one, yet leads to the menu in two rows: level 6 with currentLevel
    // 5, and the trial level. In the other two it goes on to the mode's own scene. Restart and
    // Home keep the level.
    const Case cases[] = {
        {0, 3, 3, false, &GamePlayHud::OnNextPressed, "GamePlay", 4, false},
        {2, 3, 3, false, &GamePlayHud::OnNextPressed, "GamePlay_DeathRace", 4, false},
        {1, 6, 5, false, &GamePlayHud::OnNextPressed, "MainMenu", 7, true},
        {0, 2, 2, true, &GamePlayHud::OnNextPressed, "MainMenu", 3, true},
        {3, 2, 2, false, &GamePlayHud::OnRestartPressed, "GamePlay_StuntMode", 2, false},
        {5, 2, 2, false, &GamePlayHud::OnRestartPressed, "TestRun", 2, false},
        {0, 2, 2, false, &GamePlayHud::OnHomePressed, "MainMenu", 2, false},
    };
    for (const Case& c : cases) {
        Layout layout;
        layout.mode = c.mode;
        GamePlayHud& hud = Open(layout, c.level);
        // Set again per case because the fields outlive a screen: the trial row leaves Isnext
        // true, and the restart row after it expects false.
        Constant::currentLevel = c.currentLevel;
        Constant::Isnext = false;
        store().SetInt("TrialLevel", c.trial ? 1 : 0);
        hud.CloseObjectiveDialog();
        // Next acts on a won run, so the win has to be shown before the button is pressed.
        hud.ShowLevelCompleteAfterPickup();
        (hud.*c.button)();
        engine.Tick(0.02f);
        EXPECT_EQ(Constant::CurrentScene, c.scene) << "case mode " << c.mode;
        EXPECT_EQ(Constant::Selected_Level, c.nextLevel) << "case mode " << c.mode;
        EXPECT_EQ(Constant::Isnext, c.isNext) << "case mode " << c.mode;
        EXPECT_EQ(SceneManager::activeSceneName(), "Loading");
        EXPECT_EQ(store().GetInt("TrialLevel", -1), 0);
    }
    EXPECT_EQ(Constant::currentLevelDeathRace, 1) << "Next raised the death race's current level";
}

TEST_F(Fixture, NextIsOnlyForAWonRunAndTheBackKeyIsDeadAfterTheOutcome) {
    GamePlayHud& hud = Open(Layout{}, 2);
    hud.CloseObjectiveDialog();
    LogCapture log;
    hud.OnNextPressed();
    // A scene change shows after a frame, so without this tick a load that was wrongly asked for
    // would go unnoticed.
    engine.Tick(0.02f);
    EXPECT_EQ(SceneManager::activeSceneName(), "TestRun");
    EXPECT_EQ(log.Count("Next", LogLevel::Warning), 1);
    hud.ShowFailedDialog();
    hud.OnBackKey();
    EXPECT_FALSE(Active(hud.PauseDialog));
}

}  // namespace

namespace {

// The line under the health bar is only seen: frames nobody sees may leave it behind, and
// the first drawn frame after them tells the run as it stands.
TEST_F(Fixture, TheRunInfoLineIsRightOnTheFirstDrawnFrame) {
    struct Case {
        int mode;
        int opponentsLeft;  // set while no frame is drawn
        float undrawnSeconds;
        std::string expected;
    };
    // The race clock runs about 3.74 s (0.02 + 0.2 + 3.5 + 0.02) and whole seconds are shown,
    // hence 00:03.
    const Case cases[] = {
        {0, 3, 1.f, "WAVE 1/1   OPPONENTS LEFT 3"},
        {2, 0, 3.5f, "TIME 00:03"},
    };
    for (const Case& c : cases) {
        Layout layout;
        layout.mode = c.mode;
        GamePlayHud& hud = Open(layout);
        // Same span as in the countdown test, 2.1 + 2 + 5 s; before that there is no objective
        // dialog to close.
        if (c.mode == 2) Run(9.1f);  // the countdown and camera cuts up to the objective
        StartDriving(hud);
        Run(0.2f);
        engine.framesDrawn = false;
        // Changed after drawing stops, so in the arena case the text of the last drawn frame
        // cannot know the new count.
        Constant::EnemyTaskLevelBase = c.opponentsLeft;
        Run(c.undrawnSeconds);
        engine.framesDrawn = true;
        engine.Tick(0.02f);
        GameObject* line = GameObject::Find("RunInfo");
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->GetComponent<Text>()->text(), c.expected) << "mode " << c.mode;
    }
}

TEST(RunInfo, TellsTheArenaItsOpponentsAndRacesTheirClock) {
    EXPECT_EQ(RunInfo::Describe(0, 2, 1, 2, 0.f), "WAVE 1/2   OPPONENTS LEFT 2");
    // A count below zero is shown as 0.
    EXPECT_EQ(RunInfo::Describe(1, -1, 3, 3, 0.f), "WAVE 3/3   OPPONENTS LEFT 0");
    // The fraction is dropped, not rounded: 95.7 s counts as 95, one minute and 35 seconds.
    EXPECT_EQ(RunInfo::Describe(2, 0, 1, 1, 95.7f), "TIME 01:35");
    EXPECT_EQ(RunInfo::Describe(5, 0, 1, 1, 10.f), "");
}

}  // namespace
