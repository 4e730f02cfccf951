#pragma once

#include <string>

#include "platform/core/Handle.h"
#include "platform/core/Routine.h"

namespace engine {
class Text;
}
class MainMenuScript;

// The menu's coins: the balance read-outs, the coin store, the rewarded videos the menu asks
// for (coins, or the next level of a mode; each grants only what was asked, once) and the
// hourly bonus button.
class MenuCoinStore {
public:
    // Seconds the cash shower stays up after a rewarded top-up.
    static constexpr float kCashAnimationSeconds = 1.5f;
    static constexpr int kRewardedCoins = 1000;

    static void ShowBalance(const engine::Handle<engine::Text>& text);
    void ShowStore(MainMenuScript& menu, bool flag);
    void ShowRewardedVideo();
    void WatchVideoForNextLevel(int mode);
    // The reward of request `request`; only the menu's own outstanding request pays.
    void RewardedVideoComplete(MainMenuScript& menu, int request);
    // Request `request` ended unpaid.
    void RewardedVideoCancelled(int request);
    void GiveHourlyBonus(MainMenuScript& menu);

private:
    static engine::Routine CashAnimation(MainMenuScript& menu);

    // What the last rewarded video was asked for; the reward grants only that, once.
    enum class VideoRequest { None, MoreCoins, NextLevel };
    void AskForVideo(VideoRequest what, const std::string& pays);
    VideoRequest pendingVideo_ = VideoRequest::None;
    int videoRequest_ = 0;  // the number of that request; 0 when none is outstanding
    int pendingVideoMode_ = 0;
};
