#pragma once

#include <cstdint>
#include <vector>

class GamePlayHud;

// The run's ads: the banner placements and the rewarded videos the HUD asks for (a double
// reward, a free truck to try, a revive), each paid once and only when this HUD asked.
class RunAds {
public:
    // Listens for finished videos while the HUD is enabled.
    void Subscribe(GamePlayHud& hud);
    void Unsubscribe();

    void WatchVideoPressed(GamePlayHud& hud);
    void TryFreeTruck(GamePlayHud& hud);
    void ReviveVideoPressed();
    void RewardedVideoComplete(GamePlayHud& hud);

    // The trucks of this screen the player does not own, which a try video may lend.
    static std::vector<int> LockedTrucks();

    // The run's ad placements; each call is skipped when the ads are not there.
    static void HideBigBanner();
    static void ShowBigBannerRight();
    static void ShowTopBanner();
    static void DestroyTopBanner();
    static void Interstitial();

private:
    // Which videos this HUD asked for and has not been paid for yet.
    bool videoRequested_ = false;
    bool reviveRequested_ = false;
    bool subscribed_ = false;
    std::uint64_t rewardSubscription_ = 0;
};
