/*
 * Runs the hourly bonus from a tapped card to the restarted countdown, on a small menu scene built
 * in code. A card that is pressed or triggered turns for a while, then pays its coins, sends a
 * coin marker flying to the read-out and closes the dialog. The payment also starts the hour that
 * HourlyBonus counts down in the timer text. The tests step through this with Play for frames and
 * Advance for the clock, and also cover a clock set back, a dialog closed too early and a second
 * HourlyBonus.
 */
#include <vector>

#include "BonusFixture.h"
#include "platform/core/GameObject.h"
#include "platform/core/LogCapture.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "progress/Constant.h"
#include "progress/Constants.h"
#include "progress/MomentStore.h"
#include "rewards/CoinAnimationManager.h"
#include "rewards/FlipCard.h"
#include "rewards/HourlyBonus.h"

using namespace engine;
using Kestrel::Constants;
using Kestrel::HourlyBonus;

namespace {

// The pointers only refer to objects of the scene, which the constructor fills in; the fixture
// does not delete them.
struct HourlyBonusTest : BonusFixture {
    GameObject* clockObject = nullptr;
    HourlyBonus* hourly = nullptr;
    GameObject* dialog = nullptr;
    Text* timer = nullptr;
    Text* coins = nullptr;
    CoinAnimationManager* fly = nullptr;
    std::vector<FlipCard*> cards;

    HourlyBonusTest() {
        clockObject = &GameObject::Create("HourlyBonus");
        hourly = &clockObject->AddComponent<HourlyBonus>();
        GameObject& canvas = GameObject::Create("Menu");
        canvas.AddComponent<RectTransform>();
        canvas.AddComponent<Canvas>();
        timer = &canvas.CreateChild("Timer").AddComponent<Text>();
        timer->text("scene text");
        hourly->hourlyBonusTimer = timer;
        coins = &canvas.CreateChild("Coins").AddComponent<Text>();
        GameObject& target = canvas.CreateChild("CoinTarget");
        // The target's offset matters to the flight test, because markers become its children and
        // are placed relative to it.
        target.AddComponent<RectTransform>().anchoredPosition({-800.f, 450.f});
        fly = &target.AddComponent<CoinAnimationManager>();
        fly->markerTemplate = [](GameObject& marker) {
            marker.name("Coin");
            marker.AddComponent<RectTransform>().sizeDelta({40.f, 40.f});
            marker.AddComponent<Image>();
        };
        dialog = &canvas.CreateChild("HourlyDialog");
        dialog->AddComponent<RectTransform>();
        // Switched off before the cards are added beneath it, so they first become active in Open.
        dialog->SetActive(false);
        for (int i = 0; i < 3; ++i) {
            GameObject& card = dialog->CreateChild("Card" + std::to_string(i));
            card.AddComponent<RectTransform>().anchoredPosition({-300.f + 300.f * static_cast<float>(i), 0.f});
            card.AddComponent<Image>();
            auto& flip = card.AddComponent<FlipCard>();
            flip.Delay = 0.2f * static_cast<float>(i);
            flip.flippedSprite = std::vector<Sprite>(3);
            // Equal amounts make the payout independent of the face drawn: 4500 coins become 4600
            // either way.
            flip.rewardAmounts = {100, 100, 100};
            flip.rewardText = &card.CreateChild("Amount").AddComponent<Text>();
            flip.hourlyBonusDialog = dialog;
            flip.CoinsText = coins;
            cards.push_back(&flip);
        }
        // The tick comes last so that the first frame already finds the components wired together.
        engine.Tick(0.f);
    }
    // The tick of zero seconds gives the newly active cards a frame without using up any of their
    // turn.
    void Open() {
        dialog->SetActive(true);
        engine.Tick(0.f);
    }
    int Coins() { return Constant::GetCoins(); }
    // A marker in flight is a child of the target, so the child count is the number of coins still
    // flying.
    int Markers() { return static_cast<int>(fly->gameObject().children().size()); }
};

TEST_F(HourlyBonusTest, BeforeTheFirstClaimTheBonusIsDueAndTheButtonKeepsItsText) {
    EXPECT_EQ(hourly->RemainingTime(), 0.0);
    Play(2.f);
    EXPECT_EQ(timer->text(), "scene text");
}

TEST_F(HourlyBonusTest, ATappedCardPaysAfterItsShakeAndTurnThenTheDialogCloses) {
    Open();
    cards[1]->button->Press();
    // The payment falls between 1.1 and 1.3 seconds after the press for this card, whose Delay is
    // 0.2.
    Play(1.1f);
    EXPECT_EQ(Coins(), 4500) << "still turning";
    Play(0.2f);
    EXPECT_EQ(Coins(), 4600);
    EXPECT_EQ(cards[1]->rewardText->text(), "100");
    EXPECT_EQ(analytics->events(), (std::vector<std::string>{"HourlyBonusCollected"}));
    for (FlipCard* card : cards) EXPECT_FALSE(card->button->interactable());
    EXPECT_EQ(Markers(), 1);
    EXPECT_TRUE(dialog->activeSelf());
    Play(1.3f);
    EXPECT_FALSE(dialog->activeSelf());
    EXPECT_EQ(coins->text(), "4600");
    EXPECT_EQ(Markers(), 0) << "a coin that has landed is removed";
    EXPECT_GT(hourly->RemainingTime(), 3590.0);
    // The first five characters are hours and minutes, so just under an hour reads 00:59.
    EXPECT_EQ(timer->text().substr(0, 5), "00:59") << "the countdown runs from the payment";
}

TEST_F(HourlyBonusTest, OneOpeningPaysOnceWhateverIsTapped) {
    Open();
    cards[0]->button->Press();
    Play(0.5f);
    // Trigger goes past the button, so the rule of one payment has to hold in the cards themselves
    // and not only in the buttons' locked state.
    cards[1]->Trigger();
    cards[2]->button->Press();
    Play(3.f);
    EXPECT_EQ(Coins(), 4600);
    // A drawn face of -1 means that the card never got as far as choosing one.
    EXPECT_EQ(cards[1]->drawnFace(), -1);
    EXPECT_EQ(cards[2]->drawnFace(), -1);
}

TEST_F(HourlyBonusTest, TheCountdownShowsCollectBonusAnHourAfterTheClaim) {
    Open();
    cards[0]->Trigger();
    Play(3.f);
    Advance(TimeSpan(0, 0, 59, 0));
    Play(1.1f);
    EXPECT_EQ(timer->text().substr(0, 5), "00:00");
    Advance(TimeSpan(0, 0, 1, 0));
    Play(1.1f);
    EXPECT_EQ(timer->text(), "COLLECT BONUS");
    EXPECT_LE(hourly->RemainingTime(), 0.0);
}

TEST_F(HourlyBonusTest, AClockSetBackNeverMakesTheWaitLongerThanAnHour) {
    Kestrel::MomentStore::WriteUtc(Constants::HOURLY_BONUS_LAST_TIME, clock->UtcNow());
    // The stored claim now lies five hours ahead. Uncapped, the wait would be those five hours
    // plus the usual one, 21600 seconds instead of at most 3600.
    Advance(-TimeSpan(0, 5, 0, 0));
    EXPECT_LE(hourly->RemainingTime(), 3600.0);
    LogCapture log;
    hourly->GetTheTimeDifference();
    EXPECT_EQ(log.Count("lies in the future", LogLevel::Warning), 1);
    Play(1.1f);
    EXPECT_LE(hourly->RemainingTime(), 3600.0);
    EXPECT_EQ(timer->text().substr(0, 2), "00");
}

TEST_F(HourlyBonusTest, ALastClaimADayOldReArmsTheDailyLadder) {
    Constants::SetDailyBonusDontShowAgain(0);
    // At 23 hours the flag stays 0; the further hour below brings the claim's age to 24, and the
    // next check sets it to 1.
    Kestrel::MomentStore::WriteUtc(Constants::HOURLY_BONUS_LAST_TIME, clock->UtcNow() - TimeSpan(0, 23, 0, 0));
    hourly->GetTheTimeDifference();
    EXPECT_EQ(Constants::GetDailyBonusDontShowAgain(), 0);
    Advance(TimeSpan(0, 1, 0, 0));
    hourly->GetTheTimeDifference();
    EXPECT_EQ(Constants::GetDailyBonusDontShowAgain(), 1);
}

TEST_F(HourlyBonusTest, ACardPutAwayMidTurnPaysNothingAndIsOfferedAgain) {
    Open();
    cards[0]->Trigger();
    Play(0.5f);
    // Half a second is before the payment, so closing the dialog abandons the turn, and the
    // opening is not used up: another card can still pay after it reopens.
    dialog->SetActive(false);
    Play(2.f);
    EXPECT_EQ(Coins(), 4500);
    Open();
    EXPECT_TRUE(cards[2]->button->interactable());
    cards[2]->Trigger();
    Play(1.5f);
    EXPECT_EQ(Coins(), 4600);
}

TEST_F(HourlyBonusTest, TheClockLivesOnItsOwnPersistentObjectAndLaterCopiesGo) {
    EXPECT_EQ(HourlyBonus::instance.get(), hourly);
    EXPECT_EQ(clockObject->scene(), &engine.persistentScene());
    GameObject::Create("Copy").AddComponent<HourlyBonus>();
    engine.Tick(0.f);
    EXPECT_EQ(HourlyBonus::instance.get(), hourly);
    // The whole object goes, not just its surplus component.
    EXPECT_EQ(GameObject::Find("Copy"), nullptr);
}

TEST_F(HourlyBonusTest, CoinsFlyFromThePointerToTheReadOut) {
    Input::SetPointer({960.f, 540.f});
    GameObject* marker = fly->SpawnCoins(Vector3(0.f));
    ASSERT_NE(marker, nullptr);
    // The pointer lands on the canvas origin, and relative to the target at (-800, 450) that is (0
    // + 800, 0 - 450).
    EXPECT_EQ(marker->GetComponent<RectTransform>()->anchoredPosition(), Vector2(800.f, -450.f));
    Play(0.5f);
    EXPECT_EQ(Markers(), 1);
    Play(0.6f);
    EXPECT_EQ(Markers(), 0);
    // The pointer position is shared static state, so it is put back for the tests that follow.
    Input::Reset();
}

}  // namespace
