/*
 * Decides at menu start whether to ask for ads consent or to reuse the stored answer, and starts
 * the ads facade with the result. Start and Answer both go through InitializedSDKs, guarded by
 * AdsStarted so that reopening the menu does not start the ads twice.
 */
#include "services/ConsentScript.h"

#include "audio/SoundManager_Script.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/services/DeviceActions.h"
#include "platform/services/PrefStore.h"
#include "services/GoogleAdMobController.h"

using namespace engine;

namespace {
// The launch flag is set as soon as a start is requested, covering the time before the controller
// reports itself ready.
bool AdsStarted() { return ConsentScript::initializedThisLaunch() || GoogleAdMobController::IsInitialized(); }
}  // namespace

void ConsentScript::Start() {
    // A first child, when there is one, replaces whatever dialog was assigned before.
    if (transform().childCount() > 0) dialog = &transform().GetChild(0)->gameObject();
    const int answer = PrefStore::Instance().GetInt(kConsentKey, 0);
    if (answer != 0) {
        // Answered on an earlier launch: only a stored yes asks for personalised ads.
        if (!AdsStarted()) InitializedSDKs(answer == kAgreed);
        // A menu shown again in the same launch checks the daily ladder again.
        else if (DailyReward)
            DailyReward->SetActive(true);
        if (dialog) dialog->SetActive(false);
        return;
    }
    // The fallback link is filled in only on the path that shows the question, before the dialog
    // can be tapped.
    if (PrivacyPolicyLink.empty()) PrivacyPolicyLink = TempPrivacyPolicyLink;
    if (dialog) dialog->SetActive(true);
}

void ConsentScript::Answer(int answer) {
    if (SoundManager_Script::_instance) SoundManager_Script::_instance->buttonClickSound();
    PrefStore& store = PrefStore::Instance();
    // An earlier yes stays a yes.
    if (store.GetInt(kConsentKey, 0) != kAgreed) store.SetInt(kConsentKey, answer);
    if (!AdsStarted()) InitializedSDKs(answer == kAgreed);
    if (dialog) dialog->SetActive(false);
}

void ConsentScript::Yes() { Answer(kAgreed); }
void ConsentScript::No() { Answer(kDeclined); }

void ConsentScript::openPrivacyPolicy() { DeviceActions::OpenURL(PrivacyPolicyLink); }
void ConsentScript::openTermPolicy() { DeviceActions::OpenURL(TermConditionsLink); }

void ConsentScript::InitializedSDKs(bool consent) {
    // Leaving before the flag is set keeps a later menu opening free to try again.
    if (!GoogleAdMobController::AdUtility) {
        Log::Warning("ConsentScript: there is no ads facade to start");
        return;
    }
    initializedThisLaunch_ = true;
    GoogleAdMobController::AdUtility->Initialize(consent);
    if (DailyReward) DailyReward->SetActive(true);
}
