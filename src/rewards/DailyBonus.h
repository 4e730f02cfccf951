#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Routine.h"
#include "rewards/DailyBonusLadder.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
class Tween;
}  // namespace engine

namespace Kestrel {

// The daily ladder: one entry a day, in order; a missed day starts it again. Opens by
// itself a second after the menu shows when an entry is due.
class DailyBonus : public engine::Component {
public:
    struct Bonus {
        BonusType bonusType = BonusType::Coins;
        // Coins, or the truck's index.
        int integer = 0;
        // Paid instead of a truck the player already owns.
        int coinValue = 0;
        engine::Handle<engine::Button> bonusButton;
    };

    engine::Handle<engine::GameObject> dailyBonusUIObject;
    engine::Handle<engine::GameObject> crossButton;
    std::vector<engine::Handle<engine::Text>> remainingDaysText;
    std::vector<engine::Handle<engine::GameObject>> unlockedDialog;
    std::vector<Bonus> dailyBonuses;
    int currentBonus = 0;
    engine::Handle<engine::GameObject> RewardDialog;
    // Whether the ladder may come up now (the screen it belongs to is bare); empty: always.
    std::function<bool()> mayOpen;
    engine::Handle<engine::Image> RewardImage;
    engine::Handle<engine::Text> rewardText;

    // Reward sentences ("{amount}" is the coins).
    std::string coinsReward = "Congratulations you are rewarded with {amount} coins";
    std::string truckReward = "Congratulations you are rewarded with new truck";
    std::string ownedTruckReward = "You already own this truck, so you are rewarded with {amount} coins";

    void Start() override;

    void DailyBonusToggle(bool value);
    void GiveBonus(int bonusID);

    // True while entry currentBonus is set up and not yet claimed.
    bool offered() const { return offered_; }

    void SetupBonusNow(int bonusNumber);
    void ShowTimerWithNextBonus(int bonusNumber);
    void ResetDailyBonus();
    void ArrangeCurrentBonus();

private:
    engine::Routine DecideBonus();
    engine::Routine SetupBonus(int bonusNumber);
    int ladderLength() const { return static_cast<int>(dailyBonuses.size()); }
    void WriteRemainingDays(int count);
    void StopPulse();

    bool offered_ = false;
    engine::Handle<engine::Tween> pulse_;
};

}  // namespace Kestrel
