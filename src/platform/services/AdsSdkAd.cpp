/*
 * Moves one ad through its states and raises its events along the way. LoadAd and ShowFullScreen
 * check the state first, then report to the SDK through NoteLoad or NoteShown, while FinishLoad
 * settles a load either way. A show needs a loaded ad and nothing else on screen, and Destroy is
 * final.
 */
#include "platform/services/AdsSdkAd.h"

#include "platform/core/Log.h"
#include "platform/services/AdsSdk.h"

namespace engine {

AdsSdkAd::AdsSdkAd(AdsSdk& sdk, Kind kind, std::string adUnitId)
    : sdk_(&sdk), kind_(kind), adUnitId_(std::move(adUnitId)) {}

const char* AdsSdkAd::KindName() const {
    switch (kind_) {
        case Kind::Banner: return "banner";
        case Kind::Interstitial: return "interstitial";
        case Kind::Rewarded: return "rewarded video";
    }
    return "ad";
}

void AdsSdkAd::LoadAd(const AdRequest& request) {
    if (destroyed()) {
        Log::Warning(std::string("Ads: load of a destroyed ") + KindName() + " '" + adUnitId_ + "' ignored");
        return;
    }
    // Loading now would overwrite Showing while the SDK still has this ad on screen.
    if (state_ == State::Showing) {
        Log::Warning(std::string("Ads: load of the ") + KindName() + " '" + adUnitId_ + "' on screen ignored");
        return;
    }
    state_ = State::Loading;
    request_ = request;
    ++loadCount_;
    loadRemaining_ = sdk_->loadDelay;
    sdk_->NoteLoad(*this);
}

// The state is set before the event is raised and not touched after it, so a handler may start the
// next load.
void AdsSdkAd::FinishLoad(bool failed, const AdError& error) {
    if (failed) {
        state_ = State::FailedToLoad;
        Log::Info(std::string("Ads: ") + KindName() + " '" + adUnitId_ + "' failed to load: " + error.message);
        onAdFailedToLoad.Raise(error);
    } else {
        state_ = State::Loaded;
        Log::Debug(std::string("Ads: ") + KindName() + " '" + adUnitId_ + "' loaded");
        onAdLoaded.Raise();
    }
}

void AdsSdkAd::ShowFullScreen() {
    if (destroyed()) {
        Log::Warning(std::string("Ads: show of a destroyed ") + KindName() + " '" + adUnitId_ + "' ignored");
        return;
    }
    // A second show of the ad already on screen ends here with code 1, not 2, because its state is
    // Showing rather than Loaded.
    if (!loaded()) {
        Log::Info(std::string("Ads: ") + KindName() + " '" + adUnitId_ + "' is not loaded; nothing shown");
        onAdFailedToShow.Raise(AdError{1, "The ad is not loaded"});
        return;
    }
    if (sdk_->showing()) {
        Log::Info(std::string("Ads: another ad is on screen; ") + KindName() + " '" + adUnitId_ + "' not shown");
        onAdFailedToShow.Raise(AdError{2, "Another ad is showing"});
        return;
    }
    state_ = State::Showing;
    sdk_->NoteShown(*this);
    Log::Info(std::string("Ads: showing ") + KindName() + " '" + adUnitId_ + "'");
    // Handlers may close this ad, so the check below asks the SDK again what is showing.
    onAdOpening.Raise();
    // No ad network on a desktop: the placement has run, and nothing covers the game.
    if (kind_ == Kind::Interstitial && !sdk_->previewPlacements && sdk_->showing().get() == this) {
        Log::Info("Ads: interstitial '" + adUnitId_ + "' not drawn (no ad network here; --ads-preview draws it)");
        sdk_->CloseShowing();
    }
}

void AdsSdkAd::Destroy() {
    if (destroyed()) return;
    state_ = State::Destroyed;
    onAdLoaded.Clear();
    onAdFailedToLoad.Clear();
    onAdOpening.Clear();
    onAdClosed.Clear();
    onAdFailedToShow.Clear();
    // The SDK owns this object, so it is told last, once nothing here uses the ad any more.
    sdk_->NoteDestroyed(*this);
}

}  // namespace engine
