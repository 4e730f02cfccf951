/*
 * Simulates an ad SDK inside the program: loads finish after a countdown, placements and
 * full-screen ads are drawn as quads and captions, and events are raised on the ad objects. The
 * Create calls put ads in ads_, which owns them, and hand out handles; ads report back through the
 * Note methods. Update drives everything: it sweeps, advances countdowns, handles the back key and
 * times the rewarded video. showing_ holds the one ad on screen, and Draw and Tap use the same
 * rectangles for it. Destroyed ads stay in ads_ until Sweep runs outside Advance, so handlers can
 * destroy ads freely.
 */
#include "platform/services/AdsSdk.h"

#include <algorithm>
#include <cmath>
#include <thread>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/render/DrawList2D.h"

namespace engine {

AdsSdk::AdsSdk() = default;
AdsSdk::~AdsSdk() = default;

AdsSdk& AdsSdk::Current() { return Engine::Current().System<AdsSdk>(); }

// The callback never runs inside this call; Advance runs it once the countdown ends. A call made
// while a countdown is running only adds its callback and does not restart the delay.
void AdsSdk::Initialize(std::function<void()> onComplete) {
    if (onComplete) initCallbacks_.push_back(std::move(onComplete));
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

template <class T, class... Args>
Handle<T> AdsSdk::Adopt(Args&&... args) {
    auto ad = std::make_unique<T>(*this, std::forward<Args>(args)...);
    // The handle is taken before the move, since `ad` is empty afterwards. ads_ is the owner; the
    // handle only refers to the ad.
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

// Destroyed ads remain in ads_ until the next Sweep, so they have to be left out of the count
// here.
int AdsSdk::liveCount(Kind kind) const {
    int count = 0;
    for (auto& ad : ads_)
        if (ad->kind() == kind && !ad->destroyed()) ++count;
    return count;
}

AdRect AdsSdk::BannerRect(const AdsSdkBanner& banner) const {
    // Sizes are in density-independent units, where 160 dpi means one pixel each. At 320 dpi the
    // scale is 2, so a 320 × 50 banner covers 640 × 100 pixels. An unknown dpi counts as 160.
    const double scale = screen_.dpi > 0.0f ? screen_.dpi / 160.0 : 1.0;
    const int screenW = screen_.widthPixels, screenH = screen_.heightPixels;
    double widthDp = banner.size().width, heightDp = banner.size().height;
    if (banner.size().smart) {
        // Smart banners span the width; their height follows the screen height.
        const double screenHeightDp = screenH / scale;
        widthDp = screenW / scale;
        // For example, a screen 1080 pixels high at 320 dpi is 540 units high, which gives a
        // 50-unit banner, or 100 pixels.
        heightDp = screenHeightDp <= 400.0 ? 32.0 : screenHeightDp <= 720.0 ? 50.0 : 90.0;
    }
    AdRect r;
    r.width = static_cast<int>(std::lround(widthDp * scale));
    r.height = static_cast<int>(std::lround(heightDp * scale));
    const int centreX = (screenW - r.width) / 2, bottom = screenH - r.height, right = screenW - r.width;
    // Cases that leave x or y alone rely on AdRect starting at zero.
    switch (banner.position()) {
        case AdPosition::Top: r.x = centreX; break;
        case AdPosition::Bottom: r.x = centreX, r.y = bottom; break;
        case AdPosition::TopLeft: break;
        case AdPosition::TopRight: r.x = right; break;
        case AdPosition::BottomLeft: r.y = bottom; break;
        case AdPosition::BottomRight: r.x = right, r.y = bottom; break;
        case AdPosition::Center: r.x = centreX, r.y = (screenH - r.height) / 2; break;
        case AdPosition::Custom:
            // Custom offsets are in the same density-independent units as the size, measured from
            // the top left, and are not clamped to the screen.
            r.x = static_cast<int>(std::lround(banner.x() * scale));
            r.y = static_cast<int>(std::lround(banner.y() * scale));
            break;
    }
    return r;
}

namespace {

double Scale(const AdScreen& screen) { return screen.dpi > 0.0f ? screen.dpi / 160.0 : 1.0; }

int Round(double v) { return static_cast<int>(std::lround(v)); }

// The right and bottom edges are outside, so touching rectangles share no pixel and an empty one
// contains nothing.
bool Inside(const AdRect& r, int x, int y) { return x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height; }

// Paints into a draw list, and hands texts to whoever has a font.
struct AdPainter {
    DrawList2D& list;
    // May be null; Text then does nothing and only the quads are drawn.
    std::vector<AdCaption>* captions;

    void Fill(const AdRect& r, Vector4 colour) const {
        Quad2D q;
        q.position = {static_cast<float>(r.x), static_cast<float>(r.y)};
        q.size = {static_cast<float>(r.width), static_cast<float>(r.height)};
        q.color = colour;
        list.Add(std::move(q));
    }
    // The bars lie inside the rectangle and overlap at the corners, so a translucent colour would
    // look denser there; the callers here pass opaque ones.
    void Frame(const AdRect& r, int line, Vector4 colour) const {
        Fill({r.x, r.y, r.width, line}, colour);
        Fill({r.x, r.y + r.height - line, r.width, line}, colour);
        Fill({r.x, r.y, line, r.height}, colour);
        Fill({r.x + r.width - line, r.y, line, r.height}, colour);
    }
    // A close button: a square with a cross of two turned bars.
    void Close(const AdRect& r) const {
        Fill(r, {0.2f, 0.2f, 0.22f, 0.95f});
        Frame(r, std::max(1, r.width / 16), {0.9f, 0.9f, 0.9f, 1.0f});
        const float cx = r.x + r.width * 0.5f, cy = r.y + r.height * 0.5f;
        const float length = r.width * 0.62f, thickness = std::max(2.0f, r.width * 0.1f);
        // Both bars are the same rectangle, turned about the button's centre. A 48-pixel button
        // gets bars about 30 long and 4.8 thick.
        for (float angle : {45.0f, -45.0f}) {
            Quad2D bar;
            bar.position = {cx - length * 0.5f, cy - thickness * 0.5f};
            bar.size = {length, thickness};
            bar.color = {1.0f, 1.0f, 1.0f, 1.0f};
            bar.rotationDegrees = angle;
            bar.pivot = {cx, cy};
            list.Add(std::move(bar));
        }
    }
    void Text(const AdRect& r, std::string text, double size, Vector4 colour = {1.0f, 1.0f, 1.0f, 1.0f}) const {
        if (!captions) return;
        AdCaption c;
        c.rect = r;
        c.text = std::move(text);
        c.fontSize = static_cast<float>(size);
        for (int i = 0; i < 4; ++i) c.color[i] = colour[i];
        captions->push_back(std::move(c));
    }
    // A placement as the tester sees it: a labelled frame.
    void Placement(const AdRect& r, const char* what, double scale) const {
        // Labels stay readable on a low-density desktop screen.
        const double label = std::max(1.0, scale);
        Fill(r, {0.16f, 0.16f, 0.18f, 0.55f});
        Frame(r, std::max(2, Round(2.0 * label)), {1.0f, 0.78f, 0.1f, 1.0f});
        // The tag and the caption shrink to fit a small placement: with a label scale of 1, a
        // banner 32 pixels high gets a 24-pixel tag and a caption of size 14.4 instead of 22.
        const int tagH = std::min(r.height, Round(24.0 * label)), tagW = std::min(r.width, Round(40.0 * label));
        Fill({r.x, r.y, tagW, tagH}, {1.0f, 0.78f, 0.1f, 1.0f});
        Text({r.x, r.y, tagW, tagH}, "AD", tagH * 0.7, {0.1f, 0.1f, 0.1f, 1.0f});
        Text(r, std::string(what) + " ad placement", std::min(r.height * 0.45, 22.0 * label), {1.0f, 0.9f, 0.6f, 1.0f});
    }
};

}  // namespace

AdRect AdsSdk::cardRect() const {
    const int w = screen_.widthPixels, h = screen_.heightPixels;
    // The height comes from the screen and the width follows it, capped at 90% of the screen. On
    // 1280 × 720 the card is 685 × 403; on 720 × 1280 the height is 717 and the cap cuts the width
    // from 1219 to 648.
    const int height = Round(h * 0.56), width = std::min(Round(w * 0.9), Round(height * 1.7));
    return {(w - width) / 2, (h - height) / 2, width, height};
}

// A rewarded video has its button inside the card. In any other case, even with nothing showing,
// this gives the screen's top right corner.
AdRect AdsSdk::closeButtonRect() const {
    const AdsSdkAd* ad = showing_.get();
    if (ad && ad->kind() == Kind::Rewarded) {
        const AdRect card = cardRect();
        const int side = Round(card.height * 0.13), inset = Round(card.height * 0.035);
        return {card.x + card.width - side - inset, card.y + inset, side, side};
    }
    const int side = Round(48.0 * Scale(screen_));
    return {screen_.widthPixels - side, 0, side, side};
}

AdRect AdsSdk::BannerCloseRect(const AdsSdkBanner& banner) const {
    const AdRect r = BannerRect(banner);
    // The button never outgrows its banner, and below 160 dpi it stays at 30 pixels instead of
    // shrinking with the density.
    const int side = std::min({r.height, r.width, Round(30.0 * std::max(1.0, Scale(screen_)))});
    return {r.x + r.width - side, r.y, side, side};
}

int AdsSdk::rewardSecondsLeft() const {
    const AdsSdkAd* ad = showing_.get();
    if (!ad || ad->kind() != Kind::Rewarded || static_cast<const AdsSdkRewardedAd*>(ad)->rewardEarned()) return 0;
    // Rounds up, so 3.8 seconds left reads as 4 and zero appears only when the time is over. The
    // tiny subtraction keeps a floating-point remainder such as 3.0000000001 from reading as 4.
    return std::max(0, static_cast<int>(std::ceil(rewardedDuration - showingFor_ - 1e-9)));
}

// Changes no SDK state. Quads are added back to front: banner placements first, then the
// full-screen shade, then the ad itself.
void AdsSdk::Draw(DrawList2D& list, std::vector<AdCaption>* captions) const {
    const AdPainter paint{list, captions};
    const double scale = Scale(screen_);
    if (previewPlacements)
        for (auto& banner : visibleBanners()) {
            paint.Placement(banner->rect(), "banner", scale);
            paint.Close(BannerCloseRect(*banner));
        }
    const AdsSdkAd* ad = showing_.get();
    if (!ad) return;
    const AdRect screen{0, 0, screen_.widthPixels, screen_.heightPixels};
    if (ad->kind() != Kind::Rewarded) {
        paint.Fill(screen, {0.05f, 0.05f, 0.07f, 0.92f});
        paint.Placement(screen, "interstitial", scale);
        paint.Close(closeButtonRect());
        return;
    }
    const auto* video = static_cast<const AdsSdkRewardedAd*>(ad);
    paint.Fill(screen, {0.0f, 0.0f, 0.0f, 0.72f});
    const AdRect card = cardRect();
    paint.Fill(card, {0.12f, 0.14f, 0.19f, 1.0f});
    paint.Frame(card, std::max(2, Round(card.height * 0.008)), {1.0f, 0.78f, 0.1f, 1.0f});
    // Places a full-width text line by fractions of the card's height: on a card 403 pixels high,
    // row(0.39, 0.18) starts 157 pixels down and is 73 high.
    const auto row = [&](double top, double height) {
        return AdRect{card.x, card.y + Round(card.height * top), card.width, Round(card.height * height)};
    };
    const double h = card.height;
    paint.Text(row(0.05, 0.16), "Rewarded video", h * 0.085, {1.0f, 0.85f, 0.3f, 1.0f});
    paint.Text(row(0.23, 0.12), "Watch to the end to get " + (video->offer.empty() ? "the reward" : video->offer),
               h * 0.062);
    const int left = rewardSecondsLeft();
    paint.Text(row(0.39, 0.18), video->rewardEarned() ? "Reward earned" : "Reward in " + std::to_string(left) + " s",
               h * 0.1, {0.75f, 1.0f, 0.75f, 1.0f});
    // An earned reward fills the bar even if it was granted before the time ran out, and a
    // duration of zero or less must not reach the division.
    const double done =
        video->rewardEarned() || rewardedDuration <= 0.0f ? 1.0 : std::clamp(showingFor_ / rewardedDuration, 0.0, 1.0);
    const AdRect track{card.x + card.width / 10, card.y + Round(h * 0.61), card.width * 8 / 10, Round(h * 0.04)};
    paint.Fill(track, {0.3f, 0.32f, 0.36f, 1.0f});
    paint.Fill({track.x, track.y, Round(track.width * done), track.height}, {1.0f, 0.78f, 0.1f, 1.0f});
    paint.Text(row(0.71, 0.1), "No ad network on this computer: this card stands in for the video.", h * 0.042,
               {0.75f, 0.78f, 0.85f, 1.0f});
    paint.Text(row(0.83, 0.1), "Esc, B or X closes it without the reward", h * 0.042, {0.75f, 0.78f, 0.85f, 1.0f});
    paint.Close(closeButtonRect());
}

// Returns true when the tap belonged to an ad. While one is on screen that is every tap, inside
// the button or not. Banners take taps only while their placements are previewed, and their close
// button hides the banner without destroying it.
bool AdsSdk::Tap(int x, int y) {
    if (showing_) {
        if (Inside(closeButtonRect(), x, y)) CloseShowing();
        return true;
    }
    if (!previewPlacements) return false;
    for (auto& banner : visibleBanners()) {
        if (Inside(BannerCloseRect(*banner), x, y)) {
            Log::Info("Ads: banner '" + banner->adUnitId() + "' closed by the player");
            banner->Hide();
            return true;
        }
        if (Inside(banner->rect(), x, y)) return true;
    }
    return false;
}

// The ad must already hold its request, which is dereferenced here. Without the pending flag
// Advance would not look at the ad at all, and its load would never finish.
void AdsSdk::NoteLoad(AdsSdkAd& ad) {
    // A reloaded rewarded video is a fresh video: it may pay again.
    if (ad.kind() == Kind::Rewarded) static_cast<AdsSdkRewardedAd&>(ad).rewardEarned_ = false;
    loads_.push_back({ad.kind(), ad.adUnitId(), *ad.request()});
    loadsPending_ = true;
    Log::Debug(std::string("Ads: loading ") + ad.KindName() + " '" + ad.adUnitId() + "'");
}

// Restarts the clock that pays the reward, and clears the flag so that Update ignores the back key
// until the ad has been through one update.
void AdsSdk::NoteShown(AdsSdkAd& ad) {
    showing_ = Handle<AdsSdkAd>(&ad);
    showingFor_ = 0.0;
    showingSeenAFrame_ = false;
}

// Only marks the work: the ad may be in the middle of raising an event, or Advance may be walking
// ads_, so freeing it is left to Sweep. An ad destroyed while on screen leaves it without
// onAdClosed being raised here.
void AdsSdk::NoteDestroyed(AdsSdkAd& ad) {
    sweepDue_ = true;
    if (showing_.get() == &ad) showing_.Reset();
}

// The common gate for both ways of paying: it lets a video pay once per load, as only NoteLoad
// clears rewardEarned_. Null means the call was refused and a warning logged.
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
    ad->state_ = AdsSdkAd::State::Shown;
    // The screen is released before the event is raised, so a handler can show the next ad at
    // once; resetting afterwards would wipe out what NoteShown had just set.
    showing_.Reset();
    Log::Info(std::string("Ads: ") + ad->KindName() + " '" + ad->adUnitId() + "' closed");
    ad->onAdClosed.Raise();
}

void AdsSdk::EarnReward() {
    AdsSdkRewardedAd* ad = ShowingRewarded("EarnReward");
    if (!ad) return;
    // Set before the event, so a handler that asks for the reward again is refused. The video
    // stays on screen until it is closed.
    ad->rewardEarned_ = true;
    Log::Info("Ads: rewarded video '" + ad->adUnitId() + "' earned its reward");
    ad->onUserEarnedReward.Raise(AdReward{});
}

void AdsSdk::EarnRewardFromAnotherThread() {
    AdsSdkRewardedAd* ad = ShowingRewarded("EarnRewardFromAnotherThread");
    if (!ad) return;
    ad->rewardEarned_ = true;
    Log::Info("Ads: rewarded video '" + ad->adUnitId() + "' earned its reward (SDK thread)");
    // The handlers run on another thread, but the join keeps the caller waiting until they are
    // done. A handler must therefore not wait for the calling thread, or neither would go on.
    std::thread sdkThread([ad] { ad->onUserEarnedReward.Raise(AdReward{}); });
    sdkThread.join();
}

// The count applies to loads as they finish, not as they start. With a count of 2 and three loads
// finishing in one step, the first two in ads_ order fail and the third succeeds. A new call
// replaces whatever was left, and a negative count means none.
void AdsSdk::FailNextLoads(int count, AdError error) {
    failuresLeft_ = count > 0 ? count : 0;
    failure_ = std::move(error);
}

// A handler may come back in here, for instance through CompleteLoads, so advancing_ is a depth
// and not a flag. While it is above zero Sweep does nothing, which keeps every ad pointer in the
// walk valid.
void AdsSdk::Advance(double seconds) {
    ++advancing_;
    if (initializing_) {
        initRemaining_ -= seconds;
        if (initRemaining_ <= 0.0) {
            initializing_ = false;
            initialized_ = true;
            Log::Info("Ads: SDK initialised");
            // The list is moved out and the flags are set first, so a callback that calls
            // Initialize again starts a new round instead of growing the vector being walked.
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
            AdsSdkAd* ad = ads_[i].get();
            // Checked as each ad is reached, because a handler run earlier in this walk may have
            // finished this load already. Ads added during the walk lie beyond `count` and wait
            // for the next call.
            if (!ad->loading()) continue;
            ad->loadRemaining_ -= seconds;
            if (ad->loadRemaining_ > 0.0) continue;
            const bool fail = failuresLeft_ > 0;
            if (fail) --failuresLeft_;
            ad->FinishLoad(fail, failure_);
        }
        // The outermost call decides, after all handlers have run, and looks at the whole list, so
        // a load that a handler began keeps the flag set.
        if (advancing_ == 1)
            loadsPending_ = std::any_of(ads_.begin(), ads_.end(), [](const auto& ad) { return ad->loading(); });
    }
    --advancing_;
}

// A step far longer than an ordinary delay. A running initialisation ends first, so loads begun by
// its callbacks finish in the same call. The time on screen is not touched, so this earns no
// reward.
void AdsSdk::CompleteLoads() { Advance(1e9); }

void AdsSdk::Update() {
    Sweep();
    const double dt = Time::unscaledDeltaTime();
    Advance(dt);
    // The press that opened an overlay this frame is not the one that closes it.
    if (showing_ && showingSeenAFrame_ && Input::backPressed()) {
        Log::Info("Ads: the back key closes the ad on screen");
        CloseShowing();
    }
    // Sampled after the back key is handled, so it tells the next Update whether an ad was already
    // up; NoteShown clears it for an ad shown in between.
    showingSeenAFrame_ = static_cast<bool>(showing_);
    if (AdsSdkAd* ad = showing_.get(); ad && ad->kind() == Kind::Rewarded) {
        showingFor_ += dt;
        auto* rewarded = static_cast<AdsSdkRewardedAd*>(ad);
        // The check on rewardEarned keeps this from asking again on each later frame while the
        // paid video is still on screen.
        if (!rewarded->rewardEarned() && showingFor_ >= rewardedDuration) EarnReward();
    }
}

void AdsSdk::EndOfFrame() { Sweep(); }

// The one place where ads are freed. When called during Advance it leaves sweepDue_ set, so the
// next call from Update or EndOfFrame does the work.
void AdsSdk::Sweep() {
    if (advancing_ > 0 || !sweepDue_) return;
    sweepDue_ = false;
    std::erase_if(ads_, [](const std::unique_ptr<AdsSdkAd>& ad) { return ad->destroyed(); });
}

}  // namespace engine
