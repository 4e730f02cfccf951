/*
 * Handles the presses in the settings and rating dialogs and opens the outside links. The sound
 * and music switches write a stored status through Constant and then redraw their icons from it,
 * so the icons follow the store. Both dialogs share one backdrop, SettingBG, and each takes it
 * down on closing only if the other is not up.
 */
#include "menu/MenuSettings.h"

#include "menu/MainMenuScript.h"
#include "menu/MenuActions.h"
#include "platform/audio/AudioSource.h"
#include "platform/services/DeviceActions.h"
#include "progress/Constant.h"

using namespace engine;

namespace {

void Click() { MenuActions::Click(); }
void LogEvent(const char* name) { MenuActions::LogEvent(name); }
void Show(const Handle<GameObject>& go, bool active) { MenuActions::Show(go, active); }

// The audio source the music switch acts on; null when the designer left it out.
AudioSource* MusicSource(const Handle<GameObject>& menuMusic) {
    // Null also when the object is there but carries no AudioSource.
    return menuMusic ? menuMusic->GetComponent<AudioSource>() : nullptr;
}

}  // namespace

// ---------------------------------------------------------------------------- settings

void MenuSettings::RefreshSwitchIcons(MainMenuScript& menu) {
    // The stored status is inverted: nonzero means off. Each pair of icons shows exactly one of
    // the two.
    const bool soundOff = Constant::GetSoundStatus();
    Show(menu.SoundOff, soundOff);
    Show(menu.SoundON, !soundOff);
    const bool musicOff = Constant::GetMusicStatus();
    Show(menu.MusicOFF, musicOff);
    Show(menu.MusicON, !musicOff);
}

// The icons are redrawn on each opening, so they match the stored status whatever was shown
// before. The backdrop comes up through OnSettingUpPressed.
void MenuSettings::OnSettingPressed(MainMenuScript& menu) {
    LogEvent("Setting_Sounds_Music");
    Click();
    Show(menu.Setting, true);
    RefreshSwitchIcons(menu);
    OnSettingUpPressed(menu);
}

void MenuSettings::OnSoundPressed(MainMenuScript& menu) {
    Click();
    // A nonzero status means the sound was off, so this branch turns it on; the event names the
    // new state, not the old one.
    if (Constant::GetSoundStatus()) {
        LogEvent("Setting_Sounds_ON");
        Constant::SetSoundStatus(0);
    } else {
        LogEvent("Setting_Sounds_OFF");
        Constant::SetSoundStatus(1);
    }
    // Has to follow the write, because the icons are read back from the stored status.
    RefreshSwitchIcons(menu);
}

void MenuSettings::OnMusicPressed(MainMenuScript& menu) {
    // May be null; the status is still stored and the icons still change, only nothing starts or
    // stops playing.
    AudioSource* music = MusicSource(menu.MenuMusic);
    if (Constant::GetMusicStatus()) {
        LogEvent("Setting_Music_ON");
        Constant::SetMusicStatus(0);
        if (music) music->Play();
    } else {
        LogEvent("Setting:Music:OFF");
        Constant::SetMusicStatus(1);
        if (music) music->Stop();
    }
    RefreshSwitchIcons(menu);
}

void MenuSettings::OnSettingUpPressed(MainMenuScript& menu) {
    Click();
    Show(menu.SettingBG, true);
}

// Takes the backdrop down without asking whether a dialog is up, unlike the two closing methods.
void MenuSettings::OnSettingDownPressed(MainMenuScript& menu) {
    Click();
    Show(menu.SettingBG, false);
}

void MenuSettings::OnSettingBackPressed(MainMenuScript& menu) {
    Click();
    Show(menu.Setting, false);
    // The backdrop goes with the dialog it was shown for.
    if (!MenuActions::Up(menu.rateUs)) Show(menu.SettingBG, false);
    LogEvent("Setting_Closed");
}

// ---------------------------------------------------------------------------- rating, links

void MenuSettings::RateUsPressed(MainMenuScript& menu) {
    LogEvent("RateUS_Button");
    Click();
    Show(menu.rateUs, true);
    OnSettingUpPressed(menu);
}

// Shows the dialog alone and leaves the backdrop as it is; RateUsPressed brings up both.
void MenuSettings::OnRateUSButtonPressed(MainMenuScript& menu) {
    Show(menu.rateUs, true);
    Click();
}

void MenuSettings::RateUs(MainMenuScript& menu) {
    LogEvent("RateUS_MENU_YES");
    // Closed before the page opens, so the player comes back to a menu without the dialog.
    CloseRateDialog(menu);
    Click();
    DeviceActions::OpenURL(Constant::StorePageUrl());
}

void MenuSettings::RateUsLater(MainMenuScript& menu) {
    LogEvent("RateUS_MENU_NO");
    Click();
    CloseRateDialog(menu);
}

// The counterpart of OnSettingBackPressed: if the rating dialog was opened over the settings, the
// backdrop stays for the settings.
void MenuSettings::CloseRateDialog(MainMenuScript& menu) {
    Show(menu.rateUs, false);
    if (!MenuActions::Up(menu.Setting)) Show(menu.SettingBG, false);
}

void MenuSettings::MoregamesPressed(MainMenuScript& menu) {
    Click();
    LogEvent("MoreGames");
    // The address is a field of the menu, while the rating page's comes from Constant.
    DeviceActions::OpenURL(menu.moreGamesUrl);
}

void MenuSettings::FBPressed(MainMenuScript& menu) {
    Click();
    LogEvent("FaceBookLink_Page");
    DeviceActions::OpenURL(menu.socialPageUrl);
}
