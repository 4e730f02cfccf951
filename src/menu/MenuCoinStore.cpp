/*
 * Pays the menu's rewarded videos and keeps the coin read-outs current. Asking for a video stores
 * the request number with the kind of reward; the completion call must bring the same number back,
 * and then either adds coins and starts the cash shower or hands over to MenuModeLocks for a
 * level. A cancelled request is forgotten, so a later completion for it pays nothing.
 */
#include "menu/MenuCoinStore.h"

#include <string>

#include "data/LevelFile.h"
#include "menu/MainMenuScript.h"
#include "menu/MenuActions.h"
#include "menu/MenuModeLocks.h"
#include "platform/core/Log.h"
#include "platform/services/PrefStore.h"
#include "platform/ui/Text.h"
#include "progress/Constant.h"
#include "services/GoogleAdMobController.h"

using namespace engine;

namespace {

void Show(const Handle<GameObject>& go, bool active) { MenuActions::Show(go, active); }

}  // namespace

void MenuCoinStore::ShowBalance(const Handle<Text>& text) {
    if (text) text->text(std::to_string(Constant::GetCoins()));
}

// Opening refreshes StoreCash and closing refreshes PlayerCoinsMainmenu, so a balance that changed
// while the store was up shows once it closes.
void MenuCoinStore::ShowStore(MainMenuScript& menu, bool flag) {
    if (flag) {
        MenuActions::Click();
        Show(menu.store, true);
        Show(menu.menuCanvas, false);
        ShowBalance(menu.StoreCash);
    } else {
        Show(menu.menuCanvas, true);
        Show(menu.store, false);
        ShowBalance(menu.PlayerCoinsMainmenu);
    }
}

void MenuCoinStore::ShowRewardedVideo() {
    AskForVideo(VideoRequest::MoreCoins, std::to_string(kRewardedCoins) + " coins");
}

void MenuCoinStore::AskForVideo(VideoRequest what, const std::string& pays) {
    GoogleAdMobController* ads = GoogleAdMobController::AdUtility.get();
    // Without an ad controller the number is 0, and 0 always goes with None, so nothing stays
    // pending. A new request replaces the last one.
    videoRequest_ = ads ? ads->ShowRewardedAd(pays) : 0;
    pendingVideo_ = videoRequest_ != 0 ? what : VideoRequest::None;
}

void MenuCoinStore::WatchVideoForNextLevel(int mode) {
    if (!Constant::IsValidMode(mode)) {
        Log::Warning("MainMenuScript: no mode " + std::to_string(mode) + " to open a level in; no video asked for");
        return;
    }
    MenuActions::Click();
    if (Constant::CurrentLevelOf(mode) >= LevelFile::kLevelsPerMode) {
        Log::Info("MainMenuScript: every level of mode " + std::to_string(mode) + " is open; no video asked for");
        return;
    }
    pendingVideoMode_ = mode;
    AskForVideo(VideoRequest::NextLevel, "the next level");
}

void MenuCoinStore::RewardedVideoCancelled(int request) {
    if (request != videoRequest_) return;
    videoRequest_ = 0;
    pendingVideo_ = VideoRequest::None;
}

void MenuCoinStore::RewardedVideoComplete(MainMenuScript& menu, int request) {
    // With request 7 outstanding, a completion for 7 yields its pending reward, while 6 or 0
    // yields None and leaves 7 outstanding.
    const VideoRequest asked = request != 0 && request == videoRequest_ ? pendingVideo_ : VideoRequest::None;
    if (asked != VideoRequest::None) {
        // Cleared before the grant, so a second completion with the same number pays nothing.
        videoRequest_ = 0;
        pendingVideo_ = VideoRequest::None;
    }
    switch (asked) {
        case VideoRequest::None:
            Log::Info("MainMenuScript: a reward the menu did not ask for; nothing granted");
            return;
        case VideoRequest::NextLevel: MenuModeLocks::GrantNextLevel(menu, pendingVideoMode_); return;
        case VideoRequest::MoreCoins:
            engine::PrefStore::Instance().Transaction([] { Constant::AddCoins(kRewardedCoins); });
            Show(menu.cashAnimation, true);
            menu.StartRoutine(CashAnimation(menu), "CashAnimation");
            return;
    }
}

// The coins are already added when this starts; the read-outs catch up after the wait, just before
// the shower is hidden.
Routine MenuCoinStore::CashAnimation(MainMenuScript& menu) {
    co_await WaitSeconds(kCashAnimationSeconds);
    ShowBalance(menu.StoreCash);
    ShowBalance(menu.PlayerCoinsMainmenu);
    Show(menu.cashAnimation, false);
}

void MenuCoinStore::GiveHourlyBonus(MainMenuScript& menu) {
    MenuActions::Click();
    // Calling an empty std::function throws, so it is tested first.
    if (menu.hourlyBonusRemainingTime && menu.hourlyBonusRemainingTime() <= 0.0) Show(menu.hourlyBonusDialog, true);
}
