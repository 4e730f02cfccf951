// The end of a run: the closing shot, stars, stored progress, coins, the result and
// failure dialogs, the deadly mode's spare trucks, the run's rewarded videos and the
// result read-outs.
#include <algorithm>
#include <cstdio>
#include <string>

#include "audio/SoundManager_Script.h"
#include "combat/HealthScript.h"
#include "combat/LevelBaseTask.h"
#include "combat/LevelTaskFreeStyle.h"
#include "levelplay/GamePlayHud.h"
#include "levelplay/LevelLoader.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/RigidBody.h"
#include "platform/services/PrefStore.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "progress/Constant.h"
#include "services/GoogleAdMobController.h"

using namespace engine;

namespace {

PrefStore& Store() { return PrefStore::Instance(); }

std::string TwoDigits(long long v) {
    char buf[24];
    // The width is a minimum, not a limit: 7 becomes 07, but 125 stays 125. The buffer holds the
    // longest long long with its sign.
    std::snprintf(buf, sizeof buf, "%02lld", v);
    return buf;
}

// A float total as the player reads it: 3500 not 3500.0 or 3.5e3.
std::string PlainNumber(float v) {
    char buf[64];
    // Seven significant digits are about what a float holds. From ten million up, %g turns to an
    // exponent: 12345678 gives 1.234568e+07, the 'e' is found, and the second format writes
    // 12345678. Very small values take the same path, so 0.00001 comes out as 0.
    std::snprintf(buf, sizeof buf, "%.7g", static_cast<double>(v));
    std::string s = buf;
    if (s.find('e') != std::string::npos) {
        std::snprintf(buf, sizeof buf, "%.0f", static_cast<double>(v));
        s = buf;
    }
    return s;
}

}  // namespace

// Modes 0 and 5 ignore the time. In modes 1 to 3 the bounds are strict: 89.9 seconds gives three
// stars, 90 gives two and 180 gives one.
int GamePlayHud::StarsFor(int mode, float t) {
    switch (mode) {
        case 0:
        case 5: return 3;
        case 1:
        case 2:
        case 3: return t < 90.f ? 3 : t < 180.f ? 2 : 1;
        default: return 0;
    }
}

// ---------------------------------------------------------------- winning

void GamePlayHud::ShowLevelCompleteDialog() {
    if (outcome_ != Outcome::None) {
        Log::Info("GamePlayHud: the run already has its outcome; a later win is ignored");
        return;
    }
    // Set before the closing shot starts, not after it: the shot lasts seconds, and a crash or
    // second win reported meanwhile must find the run already decided.
    outcome_ = Outcome::Won;
    ShowRadar(false);
    Show(minimap, false);
    StartRoutine(ClosingShot(), "ClosingShot");
}

void GamePlayHud::ShowLevelCompleteAfterPickup() {
    if (outcome_ != Outcome::None) {
        Log::Info("GamePlayHud: the run already has its outcome; a later win is ignored");
        return;
    }
    outcome_ = Outcome::Won;
    // Skips the closing shot and its three seconds. ResultStep hides the radar itself, so this
    // path need not.
    StartRoutine(ResultStep(), "ResultStep");
}

Routine GamePlayHud::ClosingShot() {
    Show(gpControls, false);
    GameObject* car = LevelLoader::Player();
    GameObject* cam = farControl.get();
    if (car && cam) {
        GameObject& pivot = car->CreateChild("FinalCameraPivot");
        pivot.transform().localPosition(Vector3(0.f));
        pivot.transform().localRotation(Quaternion(1.f, 0.f, 0.f, 0.f));
        // This must come before SetParent. Afterwards the camera's parent is the pivot and its
        // grandparent the truck, so the same two steps up would switch off the truck instead of
        // the old rig.
        if (Transform* p = cam->transform().parent())
            if (Transform* rig = p->parent()) rig->gameObject().SetActive(false);
        cam->transform().SetParent(&pivot.transform(), true);
        // The pivot sits at the truck's origin, so turning it swings the camera half way round the
        // truck. The turn takes five seconds but the wait below only three, so the result comes up
        // while the camera is still moving.
        Tween::LocalRotate(pivot.transform(), {0.f, 180.f, 0.f}, 5.f).SetUpdate(true);
    } else {
        Log::Info("GamePlayHud: no truck or far camera for the closing shot");
    }
    co_await WaitRealSeconds(3.f);
    Show(CrowdSound, false);
    co_await ResultStep();
}

Routine GamePlayHud::ResultStep() {
    // Kept in the member because StartTextAnimation reads it seconds later for the clock.
    timeDuration = Time::time() - gameStartTime;
    const int mode = Constant::modeID;
    const int stars = StarsFor(mode, timeDuration);
    ShowRadar(false);
    Show(NextButton, true);
    if (mode != 4) {
        // Stars keep the best run.
        const std::string key = Constant::StarsKey(mode, SelectedLevel);
        Store().SetInt(key, std::max(stars, Store().GetInt(key, 0)));
        SendEvent("User_Completed_LevelNo_" + levelNo + Constant::AnalyticsWord(mode));
    }
    Show(LevelComplete, true);
    // The stored highest open level only rises, whatever the run state says.
    const std::string& openKey = Constant::UnlockedLevelsKey(mode);
    const int open = Store().GetInt(openKey, 1);
    // With level 3 as the highest open, winning level 3 stores 4 and shows the level-up note,
    // while replaying level 2 changes nothing. A mode with nothing stored starts from 1. Unlike
    // the stars, this also runs for mode 4.
    if (SelectedLevel >= open) {
        Store().SetInt(openKey, SelectedLevel + 1);
        Show(LevelupDialog, true);
    }
    // Players who have won twice are asked once for a rating.
    if (SelectedLevel >= 2 && Store().GetInt(Constant::RateUs, 0) == 0) Show(rateUs, true);
    Show(CrowdSound, false);
    if (SoundManager_Script* sound = SoundManager_Script::_instance.get()) {
        sound->gp_Sound_Stop();
        sound->levelFail_Or_CompleteSound(sound->levelComplete);
    }
    int amount = 0;
    // The amount typed on the dialog differs by mode. Mode 5 pays what the task earned, or 0
    // without a task, and shows just that sum; the others pay 1000 and show the whole balance
    // after it.
    if (mode == 5) {
        const LevelTaskFreeStyle* task = LevelTaskFreeStyle::instance.get();
        amount = task ? task->EarnedReward : 0;
        Constant::AddCoins(amount);
    } else {
        Constant::AddCoins(1000);
        amount = Constant::GetCoins();
    }
    // Started, not awaited, so it runs beside the waits below. It holds for 4.5 seconds first, and
    // the interstitial is asked for after 4, so the typing begins after that request.
    StartRoutine(StartTextAnimation(std::to_string(amount), false), "StartTextAnimation");
    ShowBigBannerRight();
    DestroyTopBanner();
    co_await WaitRealSeconds(2.f);
    Show(CrowdSound, true);
    co_await WaitRealSeconds(2.f);
    Interstitial();
}

// ---------------------------------------------------------------- losing

void GamePlayHud::ShowFailedDialog() {
    if (outcome_ != Outcome::None) {
        Log::Info("GamePlayHud: the run already has its outcome; a later loss is ignored");
        return;
    }
    // In mode 1 the first two losses, at counts 0 and 1, each bring a spare truck and leave the
    // outcome open. The third finds the count at 2 and falls through to the real failure.
    if (Constant::modeID == 1 && failureCount <= 1) {
        ++failureCount;
        StartRoutine(RespawnAfterLoss(), "RespawnAfterLoss");
        return;
    }
    outcome_ = Outcome::Lost;
    StartRoutine(FailureSequence(), "FailureSequence");
    ShowRadar(false);
}

Routine GamePlayHud::RespawnAfterLoss() {
    co_await WaitRealSeconds(2.f);
    // Checked again because the run went on during the wait: a win in those two seconds must not
    // be followed by a new truck.
    if (outcome_ != Outcome::None) co_return;
    LevelLoader* loader = LevelLoader::Current();
    if (!loader) {
        Log::Warning("GamePlayHud: no level loader to bring a spare truck");
        co_return;
    }
    loader->SetCar();
    // The spare truck drives at once: no first input follows to release a frozen one.
    if (GameObject* car = LevelLoader::Player())
        if (auto* body = car->GetComponent<RigidBody>()) body->isKinematic(false);
}

// The banner changes at once, the dialog follows after two seconds and the interstitial two
// seconds later.
Routine GamePlayHud::FailureSequence() {
    ShowBigBannerRight();
    DestroyTopBanner();
    co_await WaitSeconds(2.f);
    Show(CrowdSound, false);
    if (SoundManager_Script* sound = SoundManager_Script::_instance.get()) {
        sound->gp_Sound_Stop();
        sound->levelFail_Or_CompleteSound(sound->levelFail);
    }
    if (Constant::modeID != 4) SendEvent("User_Failed_LevelNo_" + levelNo + Constant::AnalyticsWord(Constant::modeID));
    Show(NextButton, false);
    Show(LevelFail, true);
    co_await WaitSeconds(2.f);
    Show(CrowdSound, true);
    Interstitial();
}

void GamePlayHud::onRewardedVideoCompleted() {
    Log::Info(" Event received : Rewarded Video Complete");
    // Only a lost run can be revived. `failureCount` is left as it is here, so in mode 1 a revived
    // run has used up its spare trucks and its next loss goes straight to the failure dialog.
    if (outcome_ != Outcome::Lost) {
        Log::Info("GamePlayHud: nothing to revive");
        return;
    }
    // The revived truck can fail again.
    outcome_ = Outcome::None;
    if (GameObject* car = LevelLoader::Player())
        if (auto* health = car->GetComponent<HealthScript>()) health->reSpawnPlayerCar();
    StartRoutine(HideFailAfterRevive(), "HideFailAfterRevive");
}

Routine GamePlayHud::HideFailAfterRevive() {
    // The dialog stays up for one more second after the truck has been respawned.
    co_await WaitSeconds(1.f);
    Show(LevelFail, false);
}

// ---------------------------------------------------------------- hits

void GamePlayHud::Extra_Points() { StartRoutine(Hit_Points(), "Hit_Points"); }

Routine GamePlayHud::Hit_Points() {
    // While the pop-up is already showing, a further hit skips it and is paid after 0.2 seconds
    // instead of 1.7. No hit goes unpaid, and one pop-up can stand for several.
    if (GameObject* pop = extraPoints.get(); pop && !pop->activeSelf()) {
        pop->SetActive(true);
        co_await WaitSeconds(1.5f);
        // Taken from the handle again, since the object may have been destroyed during the wait.
        if (GameObject* again = extraPoints.get()) again->SetActive(false);
    }
    co_await WaitSeconds(0.2f);
    Constant::AddCoins(50);
    ++hits_Nmbr;
}

// ---------------------------------------------------------------- rewarded videos

void GamePlayHud::WatchVideoPressed() {
    // Set before asking: RewardedVideoComplete gets only a request number and reads from here what
    // to pay.
    rewardedVideoType = RewardedVideoType::DoubleReward;
    AskForVideo(false, "1000 more coins");
}

void GamePlayHud::TryFreeTruck() {
    rewardedVideoType = RewardedVideoType::TryFreeTruck;
    AskForVideo(false, "a locked truck for one level");
}

void GamePlayHud::ReviveVideoPressed() { AskForVideo(true, "a revive: your truck back, repaired"); }

void GamePlayHud::AskForVideo(bool revive, const std::string& pays) {
    GoogleAdMobController* ads = GoogleAdMobController::AdUtility.get();
    reviveRequested_ = revive;
    // 0 stands for no request, and RewardedVideoComplete refuses it, so without an ad controller
    // nothing can be paid. A new request replaces the old number, so a late reward for an earlier
    // video no longer matches.
    videoRequest_ = ads ? ads->ShowRewardedAd(pays) : 0;
}

void GamePlayHud::RewardedVideoComplete(int request) {
    // Only a video this HUD asked for pays, and only once.
    if (request == 0 || request != videoRequest_) return;
    videoRequest_ = 0;
    // Tested before the type, because asking for a revive leaves `rewardedVideoType` at whatever
    // an earlier button set.
    if (reviveRequested_) {
        reviveRequested_ = false;
        onRewardedVideoCompleted();
        return;
    }
    switch (rewardedVideoType) {
        case RewardedVideoType::DoubleReward: {
            if (outcome_ != Outcome::Won) {
                Log::Info("GamePlayHud: a double reward needs a won level");
                return;
            }
            Constant::AddCoins(1000);
            // The instant form drops the opening waits, as the dialog is already up, and types the
            // new balance. The button is then disabled so the reward can't be asked for again
            // there.
            StartRoutine(StartTextAnimation(std::to_string(Constant::GetCoins()), true), "StartTextAnimation");
            if (Button* b = WatchVideoButton.get()) b->interactable(false);
            break;
        }
        case RewardedVideoType::TryFreeTruck: {
            // Draws at random until a truck whose lock value is 0 turns up; a key never stored
            // counts as 0 too. After 15 misses it gives up and the stored choice stays as it was.
            for (int draw = 0; draw < 15; ++draw) {
                const int index = Random::Range(1, 15);
                if (Store().GetInt(Constant::CarLockKey(index), 0) == 0) {
                    Store().SetInt("TryFreeTruck", index);
                    break;
                }
            }
            if (LevelLoader* loader = LevelLoader::Current()) {
                // Switched off and on so that the loader's enable step runs again. The drawn truck
                // has to be stored before this.
                loader->gameObject().SetActive(false);
                loader->gameObject().SetActive(true);
            }
            if (Button* b = TryFreeTruckButton.get()) b->interactable(false);
            break;
        }
        case RewardedVideoType::MoreCoins: break;
    }
}

// ---------------------------------------------------------------- read-outs

void GamePlayHud::startPrinting(const std::string& text, bool instant) {
    StartRoutine(StartTextAnimation(text, instant), "StartTextAnimation");
}

// `text` is taken by value because a coroutine keeps its own copy of such a parameter.
// startPrinting passes on a reference, and the string behind it may be gone by the first wait.
Routine GamePlayHud::StartTextAnimation(std::string text, bool instant) {
    if (!instant) co_await WaitRealSeconds(4.5f);
    // Runs beside this routine, so the hits are counted while the other read-outs fill in.
    StartRoutine(HitAnimation(), "HitAnimation");
    if (!instant) co_await WaitRealSeconds(1.f);
    const int sceneMode = SceneMode();
    if (sceneMode == 2 || sceneMode == 3) {
        // Whole seconds, with the fraction dropped: 3725.8 becomes 3725 and reads 01:02:05.
        const long long s = static_cast<long long>(timeDuration);
        if (Text* t = LevelEnemies.get())
            t->text(TwoDigits(s / 3600) + ":" + TwoDigits(s / 60 % 60) + ":" + TwoDigits(s % 60));
    } else if (Constant::modeID == 5) {
        const long long s = static_cast<long long>(Store().GetFloat(Constant::TotalAirTime, 0.f));
        if (Text* t = LevelEnemies.get())
            t->text(TwoDigits(s / 3600) + ":" + TwoDigits(s / 60) + ":" + TwoDigits(s % 60));
        if (Text* t = TotalJumps.get()) t->text(std::to_string(Store().GetInt(Constant::JumpCount, 0)));
        const std::string points = PlainNumber(Store().GetFloat("FreeStylePoints", 0.f));
        for (char c : points) {
            if (Text* t = pointsCount.get()) t->text(t->text() + c);
            co_await WaitSeconds(0.16f);
        }
    } else if (LevelBaseTask* task = LevelTask()) {
        if (Text* t = LevelEnemies.get()) t->text(std::to_string(task->TotalEnemies));
    }
    if (!instant) co_await WaitSeconds(0.5f);
    // Emptied first because the loop below adds each character to what is already there; a second
    // run would otherwise type its sum after the old one.
    if (Text* t = totalCash.get()) t->text("");
    if (!instant) co_await WaitSeconds(1.f);
    for (char c : text) {
        // The handle is asked again for each character, as the dialog may go away between two
        // waits. At 0.16 seconds each, "11000" takes 0.8 seconds.
        if (Text* t = totalCash.get()) t->text(t->text() + c);
        if (SoundManager_Script* sound = SoundManager_Script::_instance.get()) sound->CoinAddupSound();
        co_await WaitSeconds(0.16f);
    }
}

Routine GamePlayHud::HitAnimation() {
    co_await WaitSeconds(0.5f);
    // In mode 5 the stored flip count takes the place of the hits, and the member itself is
    // overwritten.
    if (Constant::modeID == 5) hits_Nmbr = Store().GetInt(Constant::FlipCount, 0);
    // One coin sound for each hit, so five hits take 0.8 seconds. With none the loop doesn't run
    // and the text stays as it was.
    for (int i = 0; i < hits_Nmbr; ++i) {
        if (Text* t = totalHits.get()) t->text(std::to_string(hits_Nmbr));
        if (SoundManager_Script* sound = SoundManager_Script::_instance.get()) sound->CoinAddupSound();
        co_await WaitSeconds(0.16f);
    }
}
