#pragma once

#include <optional>
#include <string>

#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/services/AdsSdkTypes.h"

namespace engine {

class AdsSdk;

// One ad object of the simulated SDK (a banner, an interstitial or a rewarded video). The SDK
// owns it; callers keep a Handle, which reads as empty once the SDK has let it go.
class AdsSdkAd : public Object {
public:
    enum class Kind { Banner, Interstitial, Rewarded };
    enum class State { Created, Loading, Loaded, FailedToLoad, Showing, Shown, Destroyed };

    ~AdsSdkAd() override = default;

    Kind kind() const { return kind_; }
    const std::string& adUnitId() const { return adUnitId_; }
    State state() const { return state_; }
    bool loaded() const { return state_ == State::Loaded; }
    bool loading() const { return state_ == State::Loading; }
    bool destroyed() const { return state_ == State::Destroyed; }
    // The request of the last load, if any.
    const std::optional<AdRequest>& request() const { return request_; }
    int loadCount() const { return loadCount_; }

    // Starts a load; it completes (or fails) after the SDK's load delay of real time.
    // Loading again restarts with the new request.
    void LoadAd(const AdRequest& request);
    // Releases the ad. Further calls do nothing; handlers are not called again.
    void Destroy();

    Event<> onAdLoaded;
    Event<const AdError&> onAdFailedToLoad;
    Event<> onAdOpening;
    Event<> onAdClosed;
    Event<const AdError&> onAdFailedToShow;

protected:
    AdsSdkAd(AdsSdk& sdk, Kind kind, std::string adUnitId);
    // Puts a loaded full-screen ad on screen; anything else reports a failure to show.
    void ShowFullScreen();
    AdsSdk& sdk() const { return *sdk_; }

private:
    friend class AdsSdk;
    const char* KindName() const;
    void FinishLoad(bool failed, const AdError& error);

    AdsSdk* sdk_;
    Kind kind_;
    std::string adUnitId_;
    State state_ = State::Created;
    std::optional<AdRequest> request_;
    int loadCount_ = 0;
    double loadRemaining_ = 0.0;
};

}  // namespace engine
