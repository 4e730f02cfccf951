/*
 * Gives the menu's other parts calls that tolerate missing pieces: without a sound manager, ad
 * controller or panel the call does nothing, and a missing panel counts as not shown.
 */
#include "menu/MenuActions.h"

#include "audio/SoundManager_Script.h"
#include "services/CustomAnalytics.h"
#include "services/GoogleAdMobController.h"

using namespace engine;

void MenuActions::Click() {
    if (SoundManager_Script::_instance) SoundManager_Script::_instance->buttonClickSound();
}

void MenuActions::Interstitial() {
    if (GoogleAdMobController::AdUtility) GoogleAdMobController::AdUtility->ShowInterstitialAd();
}

void MenuActions::LogEvent(const char* name) { CustomAnalytics::logDesignEvent(name); }

void MenuActions::Show(const Handle<GameObject>& go, bool active) {
    if (go) go->SetActive(active);
}

bool MenuActions::Up(const Handle<GameObject>& go) { return go && go->activeSelf(); }
