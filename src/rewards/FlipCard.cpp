/*
 * Runs one card of the hourly bonus: a tap shakes it, turns it to a random face and pays that
 * face's coins. Trigger leads to Turn, which calls Show at the halfway point and starts Pay at the
 * end, each step waiting for the tween before it to complete. A face is an index shared by
 * flippedSprite, flippedColor and rewardAmounts. OnEnable resets the card for each showing, and a
 * tap disables the buttons of every card found, so one showing pays for one card.
 */
#include "rewards/FlipCard.h"

#include <string>

#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/tween/Tween.h"
#include "platform/tween/UiTweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "progress/Constant.h"
#include "progress/Constants.h"
#include "progress/MomentStore.h"
#include "rewards/BundledWrites.h"
#include "rewards/CoinAnimationManager.h"
#include "rewards/HourlyBonus.h"
#include "services/CustomAnalytics.h"

using namespace engine;

void FlipCard::OnEnable() {
    tappedThisShowing_ = false;
    paid_ = false;
    audioSource = GetComponent<AudioSource>() ? GetComponent<AudioSource>() : &gameObject().AddComponent<AudioSource>();
    Button* b = GetComponent<Button>() ? GetComponent<Button>() : &gameObject().AddComponent<Button>();
    button = b;
    b->interactable(true);
    click_ = b->onClick.Subscribe([this] { Trigger(); });
    subscribed_ = true;
    rectTransform = GetComponent<RectTransform>();
    targetImage = GetComponent<Image>();
    if (rewardText) rewardText->text("");
    // This idle shake loops without end until Trigger or OnDisable kills it.
    if (RectTransform* rect = rectTransform.get())
        UiTweens::ShakeAnchorPos(*rect, 2.f, 5.f, 5, 90.f, false, false)
            .SetLoops(-1, LoopType::Yoyo)
            .SetDelay(Delay)
            .SetLink(gameObject());
}

void FlipCard::OnDisable() {
    if (subscribed_ && button) button->onClick.Unsubscribe(click_);
    subscribed_ = false;
    // A card put away mid-turn pays nothing; the next showing offers the cards again.
    if (RectTransform* rect = rectTransform.get()) {
        UiTweens::Kill(*rect);
        // A turn cut short can leave the width anywhere from 0 to 1, and at 0 the card would be
        // invisible at its next showing, so it is put back to full width.
        Vector3 scale = rect->transform().localScale();
        scale.x = 1.f;
        rect->transform().localScale(scale);
    }
}

void FlipCard::DisableEveryCard() {
    for (FlipCard* card : GameObject::FindObjectsOfType<FlipCard>())
        if (card->button) card->button->interactable(false);
}

void FlipCard::Trigger() {
    if (tappedThisShowing_ || !isActiveAndEnabled()) return;
    // Show and Pay index rewardAmounts by face, so 5 sprites with 4 amounts are refused here. More
    // amounts than sprites is accepted, and the extra amounts are never drawn.
    if (rewardAmounts.empty() || rewardAmounts.size() < flippedSprite.size()) {
        Log::Error("FlipCard: '" + name() + "' has no amount for some of its faces; it stays face down");
        return;
    }
    tappedThisShowing_ = true;
    // tappedThisShowing_ belongs to this card alone; the other cards are held back through their
    // buttons.
    DisableEveryCard();
    RectTransform* rect = rectTransform.get();
    if (!rect) return;
    // The endless idle shake has to stop first, or it would go on moving the same rectangle during
    // the tap's shake.
    UiTweens::Kill(*rect);
    if (audioSource && shakeClip) audioSource->PlayOneShot(shakeClip);
    UiTweens::ShakeAnchorPos(*rect, 1.f, 10.f, 100, 90.f, false, false).SetLink(gameObject()).OnComplete([this] {
        Turn();
    });
}

void FlipCard::Turn() {
    RectTransform* rect = rectTransform.get();
    if (!rect) return;
    // The face is swapped when the width reaches 0, where the change cannot be seen. Closing and
    // opening take 0.1 seconds each.
    UiTweens::ScaleX(*rect, 0.f, 0.1f).SetLink(gameObject()).OnComplete([this] {
        // Without sprites the number of amounts sets the number of faces, so a card can show plain
        // figures.
        const int faces = static_cast<int>(flippedSprite.empty() ? rewardAmounts.size() : flippedSprite.size());
        Show(Random::Range(0, faces));
        if (audioSource && flipClip) audioSource->PlayOneShot(flipClip);
        if (RectTransform* r = rectTransform.get())
            UiTweens::ScaleX(*r, 1.f, 0.1f).SetLink(gameObject()).OnComplete([this] {
                StartRoutine(Pay(), "FlipCard.Pay");
            });
    });
}

void FlipCard::Show(int face) {
    face_ = face;
    flipCardReward = static_cast<FlipCardReward>(face);
    if (Image* image = targetImage.get()) {
        if (face < static_cast<int>(flippedSprite.size())) image->sprite(flippedSprite[static_cast<std::size_t>(face)]);
        // flippedColor may be shorter than the list of faces; a face past its end gets 1 in all
        // four channels.
        image->color(face < static_cast<int>(flippedColor.size()) ? flippedColor[static_cast<std::size_t>(face)]
                                                                  : Vector4(1.f));
    }
    if (rewardText) rewardText->text(std::to_string(rewardAmounts[static_cast<std::size_t>(face)]));
    // The turned card stays bright while the others dim.
    if (Button* b = button.get()) b->disabledColor = b->normalColor;
}

// The coins are committed before the first wait, so closing the dialog during the pauses cannot
// lose them. The waits only pace the display: the read-out changes after one second, which is the
// marker's default flight time, and the dialog closes a quarter of a second later.
Routine FlipCard::Pay() {
    // Clearing subscribed_ along with the click keeps OnDisable from unsubscribing it a second
    // time.
    if (subscribed_ && button) button->onClick.Unsubscribe(click_);
    subscribed_ = false;
    const int amount = rewardAmounts[static_cast<std::size_t>(face_)];
    // The claim's time and its coins land together.
    Kestrel::BundledWrites()
        .SetMoment(Kestrel::Constants::HOURLY_BONUS_LAST_TIME, Kestrel::MomentStore::UtcNow())
        .SetInt(Constant::Coins, Kestrel::BundledWrites::CoinsPlus(amount))
        .Commit();
    paid_ = true;
    DisableEveryCard();
    CustomAnalytics::logDesignEvent("HourlyBonusCollected");
    if (auto* fly = CoinAnimationManager::instance.get()) {
        const Vector3 p = transform().position();
        fly->SpawnCoins(p);
    }
    // Refreshed at the payment, so the countdown starts from the claim at once.
    if (auto* clock = Kestrel::HourlyBonus::instance.get()) clock->GetTheTimeDifference();
    co_await WaitRealSeconds(1.f);
    if (CoinsText) CoinsText->text(std::to_string(Constant::GetCoins()));
    co_await WaitRealSeconds(0.25f);
    if (hourlyBonusDialog) hourlyBonusDialog->SetActive(false);
}
