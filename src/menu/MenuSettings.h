#pragma once

class MainMenuScript;

// The menu's settings dialog (sound and music switches), the rating dialog and the links
// opened outside the game.
class MenuSettings {
public:
    static void OnSettingPressed(MainMenuScript& menu);
    static void OnSoundPressed(MainMenuScript& menu);
    static void OnMusicPressed(MainMenuScript& menu);
    static void OnSettingUpPressed(MainMenuScript& menu);
    static void OnSettingDownPressed(MainMenuScript& menu);
    static void OnSettingBackPressed(MainMenuScript& menu);
    static void RateUsPressed(MainMenuScript& menu);
    static void OnRateUSButtonPressed(MainMenuScript& menu);
    static void RateUs(MainMenuScript& menu);
    static void RateUsLater(MainMenuScript& menu);
    static void CloseRateDialog(MainMenuScript& menu);
    static void MoregamesPressed(MainMenuScript& menu);
    static void FBPressed(MainMenuScript& menu);

private:
    static void RefreshSwitchIcons(MainMenuScript& menu);
};
