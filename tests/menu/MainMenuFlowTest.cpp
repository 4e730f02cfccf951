/*
 * Drives the main menu through its own handlers and the back key, then checks which panels are up,
 * what is stored, which events were logged and how many interstitials were asked for. Each test
 * sets preferences or run state first and launches the menu afterwards, because the menu reads
 * them as it opens. Launch starts a visit and Reopen shows the menu again in the same run, which
 * is how settings are seen to last. Animations, reveals and scene changes take time, so those
 * tests run the scene before looking.
 */
#include "menu/MenuTestScene.h"
#include "platform/ui/Text.h"

using namespace engine;

namespace {

struct MainMenuFlowTest : ::testing::Test {
    MenuTestScene scene;
    // An unset handle gives a text that no balance can equal, so the comparison fails with a
    // readable message instead of dereferencing nothing.
    std::string Shown(const Handle<Text>& text) { return text ? text->text() : "<none>"; }
};

TEST_F(MainMenuFlowTest, AFreshInstallOpensOnTheTitleScreenWithMusicAndTheStartingBalance) {
    scene.Launch();
    MainMenuScript& menu = scene.menu();
    EXPECT_TRUE(MenuTestScene::Up(menu.menuCanvas));
    EXPECT_FALSE(MenuTestScene::Up(menu.ModeSelection));
    EXPECT_EQ(Shown(menu.CoinsText), "4500");
    EXPECT_EQ(scene.prefs().GetInt("CarLock0"), 1);
    EXPECT_EQ(scene.prefs().GetInt("DeathRaceUnlocked"), 1);
    EXPECT_EQ(Constant::currentLevel, 1);
    EXPECT_TRUE(MenuTestScene::Up(menu.UnlockLevelWatchVideoButton));
    EXPECT_TRUE(MenuTestScene::Up(menu.crowdSound));
    EXPECT_EQ(scene.events->Count("MainMenu"), 1);
    ASSERT_TRUE(SoundManager_Script::_instance);
    AudioSource* music = SoundManager_Script::_instance->GetChannel(SoundManager_Script::kMusicChannel);
    EXPECT_TRUE(music->isPlaying());
    EXPECT_EQ(music->clip(), SoundManager_Script::_instance->mmSound);
    // False is the switched-on state for both settings: the music is playing here while its status
    // reads false, and the switch tests see 1 stored for off.
    EXPECT_FALSE(Constant::GetMusicStatus());
    EXPECT_FALSE(Constant::GetSoundStatus());
}

TEST_F(MainMenuFlowTest, TheStoredArenaLevelSetsTheCurrentLevelFromTwoOnAndTenHidesTheVideoButton) {
    struct Case {
        int stored;
        int current;
        bool videoButton;
    };
    for (const Case c : {Case{1, 1, true}, Case{4, 4, true}, Case{10, 10, false}}) {
        SCOPED_TRACE(c.stored);
        // The current level is static and would carry over from the previous case, so a 4 left
        // there could hide a launch that failed to set it.
        Constant::ResetRunState();
        scene.prefs().SetInt(Constant::level, c.stored);
        scene.Launch();
        EXPECT_EQ(Constant::currentLevel, c.current);
        EXPECT_EQ(MenuTestScene::Up(scene.menu().UnlockLevelWatchVideoButton), c.videoButton);
    }
}

TEST_F(MainMenuFlowTest, ReturningWithNextOpensTheModeSelectionWithoutAnInterstitial) {
    // Has to be set before the launch, since the menu chooses its first screen while opening.
    Constant::Isnext = true;
    scene.Launch();
    EXPECT_TRUE(MenuTestScene::Up(scene.menu().ModeSelection));
    EXPECT_FALSE(MenuTestScene::Up(scene.menu().menuCanvas));
    EXPECT_EQ(scene.events->events(), (std::vector<std::string>{"MainMenu", "PlayBTN"}));
    // Play pressed by hand asks for one interstitial, as the next test shows, but the same step
    // taken on return must ask for none, although PlayBTN is still logged.
    EXPECT_EQ(scene.InterstitialsAsked(), 0);

    Constant::Isnext = false;
    scene.Reopen();
    EXPECT_TRUE(MenuTestScene::Up(scene.menu().menuCanvas));
    EXPECT_FALSE(MenuTestScene::Up(scene.menu().ModeSelection));
}

TEST_F(MainMenuFlowTest, PlayThenAModeShowsOnlyThatModesGridAndAsksForInterstitials) {
    scene.Launch();
    MainMenuScript& menu = scene.menu();
    menu.Play();
    EXPECT_EQ(scene.InterstitialsAsked(), 1);
    menu.StuntRaceMode();
    EXPECT_EQ(Constant::modeID, 3);
    EXPECT_EQ(scene.InterstitialsAsked(), 2);
    EXPECT_TRUE(MenuTestScene::Up(menu.levelSelection));
    EXPECT_FALSE(MenuTestScene::Up(menu.ModeSelection));
    // Compares each grid's state with whether it is number 3, so a second grid left open fails as
    // surely as a missing one.
    for (int m = 0; m < Constant::kModeCount; ++m) EXPECT_EQ(MenuTestScene::Up(menu.episodes[m]), m == 3) << m;
    EXPECT_EQ(scene.events->Count("StuntRaceMode_Select"), 1);
    // The size is one past the last valid index. Such a mode must hide every grid and not reach
    // beyond the list.
    menu.LevelSelectionManager(static_cast<int>(menu.episodes.size()));
    for (int m = 0; m < Constant::kModeCount; ++m) EXPECT_FALSE(MenuTestScene::Up(menu.episodes[m])) << m;
}

TEST_F(MainMenuFlowTest, TheSoundSwitchTwiceLogsBothWaysAndEndsWhereItStarted) {
    scene.Launch();
    MainMenuScript& menu = scene.menu();
    menu.OnSettingPressed();
    EXPECT_TRUE(MenuTestScene::Up(menu.Setting));
    EXPECT_TRUE(MenuTestScene::Up(menu.SettingBG));
    EXPECT_TRUE(MenuTestScene::Up(menu.SoundON));
    EXPECT_FALSE(MenuTestScene::Up(menu.SoundOff));
    menu.OnSoundPressed();
    // The stored value is reversed: 1 means off and 0 means on.
    EXPECT_EQ(scene.prefs().GetInt("Sound"), 1);
    EXPECT_TRUE(MenuTestScene::Up(menu.SoundOff));
    // Sound off: a click is silent.
    AudioSource* effects = SoundManager_Script::_instance->GetChannel(SoundManager_Script::kEffectsChannel);
    // Silences the channel first, so that if it is playing after the next press, that press must
    // have started it.
    effects->Stop();
    menu.OnSettingUpPressed();
    EXPECT_FALSE(effects->isPlaying());
    menu.OnSoundPressed();
    EXPECT_EQ(scene.prefs().GetInt("Sound"), 0);
    EXPECT_TRUE(MenuTestScene::Up(menu.SoundON));
    EXPECT_FALSE(MenuTestScene::Up(menu.SoundOff));
    EXPECT_EQ(scene.events->Count("Setting_Sounds_OFF"), 1);
    EXPECT_EQ(scene.events->Count("Setting_Sounds_ON"), 1);
    // Closing the panel takes its backdrop with it.
    menu.OnSettingBackPressed();
    EXPECT_FALSE(MenuTestScene::Up(menu.Setting));
    EXPECT_FALSE(MenuTestScene::Up(menu.SettingBG));
}

TEST_F(MainMenuFlowTest, TheMusicSwitchStopsTheMusicAndKeepsItOffOnTheNextVisit) {
    scene.Launch();
    MainMenuScript& menu = scene.menu();
    AudioSource* music = SoundManager_Script::_instance->GetChannel(SoundManager_Script::kMusicChannel);
    menu.OnMusicPressed();
    EXPECT_FALSE(music->isPlaying());
    EXPECT_EQ(scene.prefs().GetInt("MenuMusic"), 1);
    EXPECT_EQ(scene.events->Count("Setting:Music:OFF"), 1);
    scene.Reopen();
    EXPECT_FALSE(music->isPlaying()) << "music off stays off when the menu opens again";
    // Asks for another clip while music is off; the setting must hold against a direct request
    // too, not just when the menu opens.
    SoundManager_Script::_instance->playMusic_Sound(SoundManager_Script::_instance->gpSound, 0.4f);
    EXPECT_FALSE(music->isPlaying()) << "and on a gameplay screen";
    scene.menu().OnMusicPressed();
    EXPECT_TRUE(music->isPlaying());
    EXPECT_EQ(scene.prefs().GetInt("MenuMusic"), 0);
    EXPECT_EQ(scene.events->Count("Setting_Music_ON"), 1);
}

TEST_F(MainMenuFlowTest, TheCoinsVideoGrantsOneThousandOnceAndOnlyWhenTheMenuAskedForIt) {
    scene.Launch();
    scene.AgreeAndLoadAds();
    MainMenuScript& menu = scene.menu();
    menu.ShowStore(true);
    EXPECT_EQ(Shown(menu.StoreCash), "4500");
    // A reward the menu did not ask for (the garage's, say) grants nothing here.
    GoogleAdMobController::onRewardComplete.Raise(1);
    EXPECT_EQ(Constant::GetCoins(), 4500);

    menu.showRewardedVideo();
    // The menu's own request is now pending, so the finished video adds 1000 to the 4500.
    scene.WatchRewardedVideo();
    EXPECT_EQ(Constant::GetCoins(), 5500);
    EXPECT_TRUE(MenuTestScene::Up(menu.cashAnimation));
    // The grant uses up the pending request, so further rewards must add nothing, whichever number
    // from 0 to 3 they carry.
    for (int request = 0; request <= 3; ++request) GoogleAdMobController::onRewardComplete.Raise(request);
    EXPECT_EQ(Constant::GetCoins(), 5500) << "one grant per video";
    // After 1.6 seconds the cash animation has ended and the store shows the new balance.
    scene.Run(1.6f);
    EXPECT_FALSE(MenuTestScene::Up(menu.cashAnimation));
    EXPECT_EQ(Shown(menu.StoreCash), "5500");
    menu.ShowStore(false);
    EXPECT_EQ(Shown(menu.PlayerCoinsMainmenu), "5500");
}

TEST_F(MainMenuFlowTest, ALevelVideoGrantsTheNextLevelNotCoinsAndStopsAtTheLastLevel) {
    // Nine open levels leave exactly one to win: index 9, the tenth button, is still locked once
    // the reveal is over.
    scene.prefs().SetInt(Constant::deadlyUnlockedLevels, 9);
    scene.Launch();
    scene.AgreeAndLoadAds();
    MainMenuScript& menu = scene.menu();
    menu.Play();
    menu.DeadlyMode();
    scene.CloseAd();
    scene.Run(2.5f);
    auto buttons = scene.LevelButtons(1);
    ASSERT_EQ(buttons.size(), 10u);
    EXPECT_FALSE(buttons[9]->GetComponent<Button>()->interactable());

    // Asks for a level of mode 1. The count goes from 9 to 10 while the coins stay at 4500, which
    // keeps this reward apart from the coins video.
    menu.WatchVideoForNextLevel(1);
    scene.WatchRewardedVideo();
    EXPECT_EQ(Constant::GetCoins(), 4500);
    EXPECT_EQ(scene.prefs().GetInt(Constant::deadlyUnlockedLevels), 10);
    EXPECT_EQ(Constant::currentLevelDeadly, 10);
    // The grid redraws at once: the new level gets its border and opens.
    EXPECT_TRUE(MenuTestScene::Up(buttons[9]->BorderImage));
    scene.Run(2.5f);
    EXPECT_TRUE(buttons[9]->GetComponent<Button>()->interactable());

    // At the last level both ways in are tried, the request for a video and the grant itself. Each
    // must refuse and log it, which gives the count of 2, and the level must not reach 11.
    menu.WatchVideoForNextLevel(1);
    menu.VideoWatchedForNextLevelDeadly();
    EXPECT_EQ(scene.prefs().GetInt(Constant::deadlyUnlockedLevels), 10);
    EXPECT_EQ(Constant::currentLevelDeadly, 10);
    EXPECT_EQ(scene.log.Count("every level of mode 1 is open"), 2);
}

TEST_F(MainMenuFlowTest, TheBackKeyClosesTheTopDialogAndOnlyTheBareTitleAsksToQuit) {
    scene.Launch();
    MainMenuScript& menu = scene.menu();
    scene.PressKey(Key::Escape);
    EXPECT_TRUE(MenuTestScene::Up(menu.Exit_dialog));
    EXPECT_EQ(scene.InterstitialsAsked(), 1);
    scene.PressKey(Key::Escape);
    EXPECT_FALSE(MenuTestScene::Up(menu.Exit_dialog)) << "back closes the exit dialog";
    scene.PressKey(Key::Escape);
    EXPECT_TRUE(MenuTestScene::Up(menu.Exit_dialog));
    EXPECT_EQ(scene.InterstitialsAsked(), 2) << "one interstitial per opening";
    // Closes the dialog so that the next part starts from the bare title.
    menu.CancelExit();

    menu.OnSettingPressed();
    scene.PressKey(Key::Escape);
    EXPECT_FALSE(MenuTestScene::Up(menu.Setting));
    EXPECT_FALSE(MenuTestScene::Up(menu.SettingBG));
    EXPECT_FALSE(MenuTestScene::Up(menu.Exit_dialog));

    menu.RateUsPressed();
    scene.PressKey(Key::Escape);
    EXPECT_FALSE(MenuTestScene::Up(menu.rateUs));
    EXPECT_FALSE(MenuTestScene::Up(menu.SettingBG));

    // From a level grid the back key goes up one layer at a time: first to the mode selection,
    // then to the title. The second press must not ask to quit as well.
    menu.Play();
    menu.SingleMode();
    scene.PressKey(Key::Escape);
    EXPECT_TRUE(MenuTestScene::Up(menu.ModeSelection));
    EXPECT_FALSE(MenuTestScene::Up(menu.levelSelection));
    scene.PressKey(Key::Escape);
    EXPECT_TRUE(MenuTestScene::Up(menu.menuCanvas));
    EXPECT_FALSE(MenuTestScene::Up(menu.ModeSelection));
    EXPECT_FALSE(MenuTestScene::Up(menu.Exit_dialog));
}

TEST_F(MainMenuFlowTest, LoadingAGameplayScreenGoesThroughTheLoadingScreenAfterTheFixedWaits) {
    scene.Launch();
    // The screen is chosen from the mode number, so 3 must lead to the stunt screen.
    Constant::modeID = 3;
    Constant::Isnext = true;
    scene.menu().loadGameplayScene();
    EXPECT_FALSE(Constant::Isnext);
    EXPECT_EQ(Constant::CurrentScene, "GamePlay_StuntMode");
    scene.Run(0.75f);
    EXPECT_TRUE(MainMenuScript::instance) << "the menu stays up for the waits";
    // Together with the 0.75 seconds before it, this makes 1.75 seconds, by which time the menu is
    // gone and the loading screen's object exists.
    scene.Run(1.f);
    EXPECT_FALSE(MainMenuScript::instance);
    EXPECT_NE(GameObject::Find("LoadingStandIn"), nullptr);
}

TEST_F(MainMenuFlowTest, TheLinksOpenTheirAddressesOutsideTheGame) {
    scene.Launch();
    MainMenuScript& menu = scene.menu();
    menu.MoregamesPressed();
    menu.FBPressed();
    menu.RateUsPressed();
    menu.RateUs();
    // Four calls give three addresses, because RateUsPressed only brings up the dialog. RateUs
    // opens the store page and closes the dialog again.
    EXPECT_EQ(scene.opened,
              (std::vector<std::string>{menu.moreGamesUrl, menu.socialPageUrl, Constant::StorePageUrl()}));
    EXPECT_EQ(scene.events->Count("MoreGames"), 1);
    EXPECT_EQ(scene.events->Count("FaceBookLink_Page"), 1);
    EXPECT_EQ(scene.events->Count("RateUS_MENU_YES"), 1);
    EXPECT_FALSE(MenuTestScene::Up(menu.rateUs));
}

}  // namespace
