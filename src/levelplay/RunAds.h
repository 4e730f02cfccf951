#pragma once

#include <cstdint>
#include <string>
#include <vector>

class GamePlayHud;

// The run's ads: the banner placements and the rewarded videos the HUD asks for (a double
// reward, a free truck to try, a revive), each paid once and only for the request this HUD
// made.
class RunAds {
public:
    // Listens for finished videos while the HUD is enabled.
    void Subscribe(GamePlayHud& hud);
    void Unsubscribe();

    void WatchVideoPressed(GamePlayHud& hud);
    void TryFreeTruck(GamePlayHud& hud);
    void ReviveVideoPressed();
    void RewardedVideoComplete(GamePlayHud& hud, int request);

    // The trucks of this screen the player does not own, which a try video may lend.
    static std::vector<int> LockedTrucks();

    // The run's ad placements; each call is skipped when the ads are not there.
    static void HideBigBanner();
    static void ShowBigBannerRight();
    static void ShowTopBanner();
    static void DestroyTopBanner();
    static void Interstitial();

private:
    void AskForVideo(bool revive, const std::string& pays);

    // The number of the video request the HUD waits on (0: none), and whether it revives.
    int videoRequest_ = 0;
    bool reviveRequested_ = false;
    bool subscribed_ = false;
    std::uint64_t rewardSubscription_ = 0;
    std::uint64_t cancelSubscription_ = 0;
};
