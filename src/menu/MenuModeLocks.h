#pragma once

#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"
#include "platform/core/Routine.h"

class MainMenuScript;

// The locks of the menu's modes and levels: a mode opens once the player's progress adds up
// (with its padlock animation, stored so it stays open), the locked modes' toasts, and the
// next level of a mode granted by a rewarded video.
class MenuModeLocks {
public:
    // The stored openings of the mud race and free style, on the menu's first frame.
    static void OpenStoredModes(MainMenuScript& menu);
    // Opens the modes the stored progress has earned; Play on the mode selection.
    static void CheckProgressUnlocks(MainMenuScript& menu);
    // Stored opening of a mode: the button above the overlay becomes interactable.
    static void OpenModeButton(const engine::Handle<engine::GameObject>& overlay);
    // A toast shown for a few seconds over the mode selection.
    static void ShowToast(MainMenuScript& menu, const engine::Handle<engine::GameObject>& toast, const char* name);
    // Opens the next level of `mode`, stored, and redraws its grid.
    static void GrantNextLevel(MainMenuScript& menu, int mode);
    // Each grid's watch-a-video button, hidden once its mode's last level is open.
    static void ShowWatchVideoButtons(MainMenuScript& menu);

private:
    static void CheckModeUnlock(MainMenuScript& menu, const engine::Handle<engine::GameObject>& overlay,
                                const std::string& visibleKey, const std::string& unlockedKey, int sum, int threshold);
    static engine::Routine UnlockSequence(engine::Handle<engine::GameObject> overlay, std::string unlockedKey,
                                          std::string visibleKey);
    static engine::Routine ShowMessage(engine::Handle<engine::GameObject> message);
};
