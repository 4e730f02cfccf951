/*
 * Simulates an ad network on the engine clock: it owns the ad objects, counts down initialisation
 * and loads, and tracks the one full-screen ad on screen. Update sweeps destroyed ads, lets
 * Advance count time and run the completion handlers, then times and pays a rewarded video. Ads
 * report back through NoteLoad, NoteShown and NoteDestroyed. Destroying an ad only marks it; Sweep
 * frees it later, when no Advance is running, so a load handler may destroy its own ad.
 */
#include "platform/services/AdsSdk.h"

#include <algorithm>
#include <cmath>
#include <thread>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/render/DrawList2D.h"

namespace engine {

AdsSdk::AdsSdk() = default;
AdsSdk::~AdsSdk() = default;

AdsSdk& AdsSdk::Current() { return Engine::Current().System<AdsSdk>(); }

void AdsSdk::Initialize(std::function<void()> onComplete) {
    if (onComplete) initCallbacks_.push_back(std::move(onComplete));
    // A call made during the countdown only adds its callback; the countdown is not restarted.
    if (initializing_) return;
    initializing_ = true;
    // Asking again once ready simply reports completion again on the next update.
    initRemaining_ = initialized_ ? 0.0 : initDelay;
    Log::Info("Ads: SDK initialising");
}

void AdsSdk::mediationConsent(bool consent) {
    mediationConsent_ = consent;
    Log::Debug(std::string("Ads: mediation consent ") + (consent ? "given" : "refused"));
}

// The handle is made before the move, which leaves the local pointer empty. Growing ads_ moves the
// owning pointers, not the ads, so their addresses hold until Sweep.
template <class T, class... Args>
Handle<T> AdsSdk::Adopt(Args&&... args) {
    auto ad = std::make_unique<T>(*this, std::forward<Args>(args)...);
    Handle<T> handle(ad.get());
    ads_.push_back(std::move(ad));
    return handle;
}

Handle<AdsSdkBanner> AdsSdk::CreateBanner(std::string adUnitId, AdSize size, AdPosition position) {
    return Adopt<AdsSdkBanner>(std::move(adUnitId), size, position);
}

Handle<AdsSdkBanner> AdsSdk::CreateBanner(std::string adUnitId, AdSize size, int x, int y) {
    return Adopt<AdsSdkBanner>(std::move(adUnitId), size, x, y);
}

Handle<AdsSdkInterstitial> AdsSdk::CreateInterstitial(std::string adUnitId) {
    return Adopt<AdsSdkInterstitial>(std::move(adUnitId));
}

Handle<AdsSdkRewardedAd> AdsSdk::CreateRewardedAd(std::string adUnitId) {
    return Adopt<AdsSdkRewardedAd>(std::move(adUnitId));
}

std::vector<Handle<AdsSdkBanner>> AdsSdk::visibleBanners() const {
    std::vector<Handle<AdsSdkBanner>> out;
    for (auto& ad : ads_)
        if (ad->kind() == Kind::Banner) {
            auto* banner = static_cast<AdsSdkBanner*>(ad.get());
            if (banner->visible()) out.emplace_back(banner);
        }
    return out;
}

int AdsSdk::liveCount(Kind kind) const {
    int count = 0;
    for (auto& ad : ads_)
        if (ad->kind() == kind && !ad->destroyed()) ++count;
    return count;
}

AdRect AdsSdk::BannerRect(const AdsSdkBanner& banner) const {
    // One unit is one pixel at 160 dpi. At 320 dpi the scale is 2, so a 320 × 50 banner takes 640
    // × 100 pixels. An unset dpi counts as 160.
    const double scale = screen_.dpi > 0.0f ? screen_.dpi / 160.0 : 1.0;
    const int screenW = screen_.widthPixels, screenH = screen_.heightPixels;
    double widthDp = banner.size().width, heightDp = banner.size().height;
    if (banner.size().smart) {
        // Smart banners span the width; their height follows the screen height.
        const double screenHeightDp = screenH / scale;
        widthDp = screenW / scale;
        // A 1080 × 1920 screen at 480 dpi has scale 3 and is 640 units high, so the banner is 50
        // units high: 1080 × 150 pixels.
        heightDp = screenHeightDp <= 400.0 ? 32.0 : screenHeightDp <= 720.0 ? 50.0 : 90.0;
    }
    AdRect r;
    r.width = static_cast<int>(std::lround(widthDp * scale));
    r.height = static_cast<int>(std::lround(heightDp * scale));
    const int centreX = (screenW - r.width) / 2, bottom = screenH - r.height, right = screenW - r.width;
    switch (banner.position()) {
        case AdPosition::Top: r.x = centreX; break;
        case AdPosition::Bottom: r.x = centreX, r.y = bottom; break;
        case AdPosition::TopLeft: break;
        case AdPosition::TopRight: r.x = right; break;
        case AdPosition::BottomLeft: r.y = bottom; break;
        case AdPosition::BottomRight: r.x = right, r.y = bottom; break;
        case AdPosition::Center: r.x = centreX, r.y = (screenH - r.height) / 2; break;
        case AdPosition::Custom:
            r.x = static_cast<int>(std::lround(banner.x() * scale));
            r.y = static_cast<int>(std::lround(banner.y() * scale));
            break;
    }
    return r;
}

AdRect AdsSdk::closeButtonRect() const {
    const double scale = screen_.dpi > 0.0f ? screen_.dpi / 160.0 : 1.0;
    // At 480 dpi the side is 144 pixels, so on a screen 1080 wide the button starts at x = 936.
    const int side = static_cast<int>(std::lround(48.0 * scale));
    return {screen_.widthPixels - side, 0, side, side};
}

void AdsSdk::Draw(DrawList2D& list) const {
    auto quad = [&](const AdRect& r, Vector4 colour) {
        Quad2D q;
        q.position = {static_cast<float>(r.x), static_cast<float>(r.y)};
        q.size = {static_cast<float>(r.width), static_cast<float>(r.height)};
        q.color = colour;
        list.Add(q);
    };
    // The order of the quads matters: banners first, then the overlay that covers them, then the
    // bar and the close button on top of it.
    for (auto& banner : visibleBanners()) quad(banner->rect(), {0.61f, 0.19f, 1.0f, 1.0f});
    if (const AdsSdkAd* ad = showing_.get()) {
        quad({0, 0, screen_.widthPixels, screen_.heightPixels},
             ad->kind() == Kind::Rewarded ? Vector4{0.05f, 0.1f, 0.2f, 0.95f} : Vector4{0.1f, 0.05f, 0.2f, 0.95f});
        if (ad->kind() == Kind::Rewarded) {
            // A progress bar along the bottom while the video "plays".
            const double done = rewardedDuration > 0.0f ? std::min(1.0, showingFor_ / rewardedDuration) : 1.0;
            const int barHeight = std::max(4, screen_.heightPixels / 80);
            // Two of five seconds give done = 0.4, which fills 432 of 1080 pixels.
            quad({0, screen_.heightPixels - barHeight, static_cast<int>(screen_.widthPixels * done), barHeight},
                 {1.0f, 0.8f, 0.1f, 1.0f});
        }
        quad(closeButtonRect(), {0.9f, 0.9f, 0.9f, 1.0f});
    }
}

bool AdsSdk::Tap(int x, int y) {
    if (!showing_) return false;
    const AdRect r = closeButtonRect();
    if (x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height) CloseShowing();
    return true;
}

void AdsSdk::NoteLoad(AdsSdkAd& ad) {
    // A reloaded rewarded video is a fresh video: it may pay again.
    if (ad.kind() == Kind::Rewarded) static_cast<AdsSdkRewardedAd&>(ad).rewardEarned_ = false;
    // LoadAd stores the request before it calls here, so the optional holds a value.
    loads_.push_back({ad.kind(), ad.adUnitId(), *ad.request()});
    loadsPending_ = true;
    Log::Debug(std::string("Ads: loading ") + ad.KindName() + " '" + ad.adUnitId() + "'");
}

void AdsSdk::NoteShown(AdsSdkAd& ad) {
    showing_ = Handle<AdsSdkAd>(&ad);
    showingFor_ = 0.0;
}

void AdsSdk::NoteDestroyed(AdsSdkAd& ad) {
    sweepDue_ = true;
    // An ad destroyed on screen takes the overlay down without onAdClosed; Destroy has already
    // cleared its handlers.
    if (showing_.get() == &ad) showing_.Reset();
}

// Both ways of paying pass through here, so a video that has already paid is refused a second
// reward whichever way is tried.
AdsSdkRewardedAd* AdsSdk::ShowingRewarded(const char* what) {
    AdsSdkAd* ad = showing_.get();
    if (!ad || ad->kind() != Kind::Rewarded) {
        Log::Warning(std::string("Ads: ") + what + " with no rewarded video on screen ignored");
        return nullptr;
    }
    auto* rewarded = static_cast<AdsSdkRewardedAd*>(ad);
    if (rewarded->rewardEarned_) {
        Log::Warning(std::string("Ads: ") + what + ": the rewarded video on screen has already paid");
        return nullptr;
    }
    return rewarded;
}

void AdsSdk::CloseShowing() {
    AdsSdkAd* ad = showing_.get();
    if (!ad) {
        Log::Warning("Ads: close with no ad on screen ignored");
        return;
    }
    // State and showing_ are settled before the event, so a handler can load this ad again or show
    // another one at once. The ad is now Shown, not Loaded, and needs a new load before it can be
    // shown again.
    ad->state_ = AdsSdkAd::State::Shown;
    showing_.Reset();
    Log::Info(std::string("Ads: ") + ad->KindName() + " '" + ad->adUnitId() + "' closed");
    ad->onAdClosed.Raise();
}

void AdsSdk::EarnReward() {
    AdsSdkRewardedAd* ad = ShowingRewarded("EarnReward");
    if (!ad) return;
    // Set before the event, so a handler that asks for the reward again is refused instead of
    // recursing.
    ad->rewardEarned_ = true;
    Log::Info("Ads: rewarded video '" + ad->adUnitId() + "' earned its reward");
    ad->onUserEarnedReward.Raise(AdReward{});
}

void AdsSdk::EarnRewardFromAnotherThread() {
    AdsSdkRewardedAd* ad = ShowingRewarded("EarnRewardFromAnotherThread");
    if (!ad) return;
    ad->rewardEarned_ = true;
    Log::Info("Ads: rewarded video '" + ad->adUnitId() + "' earned its reward (SDK thread)");
    std::thread sdkThread([ad] { ad->onUserEarnedReward.Raise(AdReward{}); });
    // The thread holds a raw pointer to the ad. Waiting here keeps this thread from reaching a
    // sweep before the handlers have returned.
    sdkThread.join();
}

void AdsSdk::FailNextLoads(int count, AdError error) {
    // A new call replaces what is left of the previous one; zero or less cancels it.
    failuresLeft_ = count > 0 ? count : 0;
    failure_ = std::move(error);
}

void AdsSdk::Advance(double seconds) {
    // A depth rather than a flag, because a handler may call CompleteLoads and enter Advance
    // again. Sweep does nothing while it is above zero, which keeps the ad pointers used below
    // valid.
    ++advancing_;
    if (initializing_) {
        initRemaining_ -= seconds;
        if (initRemaining_ <= 0.0) {
            initializing_ = false;
            initialized_ = true;
            Log::Info("Ads: SDK initialised");
            // The list is moved out before it is walked, so a callback that calls Initialize
            // queues for a later round and does not change the list under the loop.
            auto callbacks = std::move(initCallbacks_);
            initCallbacks_.clear();
            for (auto& callback : callbacks) callback();
        }
    }
    // Most frames no ad is loading; nothing starts a load but NoteLoad, which sets the flag.
    if (loadsPending_) {
        // Handlers may create ads; index so the growing list stays safe to walk.
        const std::size_t count = ads_.size();
        for (std::size_t i = 0; i < count; ++i) {
            // Ads created by a handler lie past count and are not counted down in this loop.
            AdsSdkAd* ad = ads_[i].get();
            if (!ad->loading()) continue;
            ad->loadRemaining_ -= seconds;
            if (ad->loadRemaining_ > 0.0) continue;
            // A failure is used up when a load completes, not when it starts. With two loads
            // pending and one failure set, the first to finish fails and the other succeeds.
            const bool fail = failuresLeft_ > 0;
            if (fail) --failuresLeft_;
            ad->FinishLoad(fail, failure_);
        }
        // Scanned rather than simply cleared, since a handler may have started a new load. A
        // nested call leaves the flag to the outermost one, which scans after the handlers have
        // run.
        if (advancing_ == 1)
            loadsPending_ = std::any_of(ads_.begin(), ads_.end(), [](const auto& ad) { return ad->loading(); });
    }
    --advancing_;
}

// One huge step ends the countdowns already running. Loads that handlers start on the way may
// still be pending afterwards.
void AdsSdk::CompleteLoads() { Advance(1e9); }

void AdsSdk::Update() {
    Sweep();
    const double dt = Time::unscaledDeltaTime();
    Advance(dt);
    if (AdsSdkAd* ad = showing_.get(); ad && ad->kind() == Kind::Rewarded) {
        showingFor_ += dt;
        auto* rewarded = static_cast<AdsSdkRewardedAd*>(ad);
        // The check on rewardEarned keeps this from asking again each frame while the paid video
        // stays up. A video closed before its time is no longer showing, so it does not pay.
        if (!rewarded->rewardEarned() && showingFor_ >= rewardedDuration) EarnReward();
    }
}

void AdsSdk::EndOfFrame() { Sweep(); }

void AdsSdk::Sweep() {
    // When called inside Advance the request stays set, so a later sweep carries it out.
    if (advancing_ > 0 || !sweepDue_) return;
    sweepDue_ = false;
    std::erase_if(ads_, [](const std::unique_ptr<AdsSdkAd>& ad) { return ad->destroyed(); });
}

}  // namespace engine
