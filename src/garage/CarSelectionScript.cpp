/*
 * Runs the garage screen: browsing the trucks, buying one, borrowing one for a video, painting it
 * and starting the level. A truck is a child of CarContainer, and its index also picks its price,
 * statistics, name and ownership key. The arrows change that index and UpdateVehicle redraws the
 * screen from it. OnEnable saves the cameras and canvas before the garage takes them over, and
 * OnDisable puts them back. Video rewards arrive later through a subscription and are matched to
 * the request number kept when the video was asked for.
 */
#include "garage/CarSelectionScript.h"

#include <cmath>

#include "audio/SoundManager_Script.h"
#include "garage/ColorPicker.h"
#include "garage/Vehicle.h"
#include "menu/MainMenuScript.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/MathTypes.h"
#include "platform/render/Camera.h"
#include "platform/services/PrefStore.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "progress/Constant.h"
#include "rewards/BundledWrites.h"
#include "services/GoogleAdMobController.h"

using namespace engine;

namespace {

void Click() {
    if (auto* sound = SoundManager_Script::_instance.get()) sound->buttonClickSound();
}

// Unset handles are skipped here and in Enable, so callers can pass optional scene objects without
// testing them first.
void Show(const Handle<GameObject>& object, bool active) {
    if (object) object->SetActive(active);
}

void Enable(const Handle<Camera>& camera, bool on) {
    if (camera) camera->enabled(on);
}

// The first text under an object (itself included), shown or not.
Text* FirstText(const Handle<GameObject>& object) {
    return object ? object->GetComponentInChildren<Text>(true) : nullptr;
}

PrefStore& Store() { return PrefStore::Instance(); }

}  // namespace

// Rounding has no defined result for NaN or infinity, so those read as 0. Otherwise 159.6 becomes
// "160".
std::string CarSelectionScript::Statistic(float value) {
    return std::isfinite(value) ? std::to_string(std::lround(value)) : "0";
}

// The truck to return to after a borrowed one: the stored selection if it is owned, otherwise
// truck 0.
int CarSelectionScript::OwnTruck() {
    const int selected = Store().GetInt(Constant::SelectedCar, 0);
    return Store().GetInt(Constant::CarLockKey(selected), 0) == 1 ? selected : 0;
}

int CarSelectionScript::truckCount() const {
    return CarContainer ? static_cast<int>(CarContainer->children().size()) : 0;
}

// The stored value 1 means owned; a key that was never written reads as 0 and so as locked.
bool CarSelectionScript::Owned(int truck) const { return Store().GetInt(Constant::CarLockKey(truck), 0) == 1; }

void CarSelectionScript::OnEnable() {
    instance = this;
    // Subscribing again while subscribed would overwrite the ids that OnDisable needs to
    // unsubscribe.
    if (!subscribed_) {
        rewardSubscription_ =
            GoogleAdMobController::onRewardComplete.Subscribe([this](int request) { RewardedVideoComplete(request); });
        // A cancelled request with another number leaves this garage's own request waiting.
        cancelSubscription_ = GoogleAdMobController::onRewardCancelled.Subscribe([this](int request) {
            if (request == videoRequest_) videoRequest_ = 0;
        });
        colorSubscription_ = ColorPicker::onColorChanged.Subscribe([this](Vector4 c) { OnColorChange(c); });
        subscribed_ = true;
    }
    // A mismatch is only logged. Prices, statistics and names are each checked against their own
    // length before use, so a short list leaves gaps on the screen and does not stop browsing.
    if (const int n = truckCount();
        static_cast<int>(VehiclePrices.size()) != n || static_cast<int>(vehicleStat.size()) != n)
        Log::Error("CarSelectionScript: " + std::to_string(n) + " trucks but " + std::to_string(VehiclePrices.size()) +
                   " prices and " + std::to_string(vehicleStat.size()) +
                   " statistics; a truck without a price cannot be bought");
    // Must come before setUpCarSelection and the canvas change below. Taken later, it would record
    // the garage's own cameras and OnDisable would restore those.
    restore_.saved = true;
    restore_.menuCameraEnabled = mainMenuCamera ? mainMenuCamera->enabled() : true;
    restore_.garageCameraEnabled = CarSelectionCamera ? CarSelectionCamera->enabled() : false;
    if (Canvas* canvas = menuCanvas.get()) {
        restore_.renderMode = canvas->renderMode;
        restore_.worldCamera = canvas->worldCamera;
    }
    setUpCarSelection();
    if (Canvas* canvas = menuCanvas.get()) {
        canvas->renderMode = Canvas::RenderMode::ScreenSpaceCamera;
        canvas->worldCamera = Handle<Component>(CarSelectionCamera.get());
    }
    Show(vehicleSelection, true);
    Show(colorPicker, false);
}

void CarSelectionScript::OnDisable() {
    if (subscribed_) {
        GoogleAdMobController::onRewardComplete.Unsubscribe(rewardSubscription_);
        GoogleAdMobController::onRewardCancelled.Unsubscribe(cancelSubscription_);
        ColorPicker::onColorChanged.Unsubscribe(colorSubscription_);
        subscribed_ = false;
    }
    // A video still playing when the garage closes grants nothing here.
    videoRequest_ = 0;
    // Without a saved state the restore values would be defaults or left over from an earlier
    // visit, so nothing is touched.
    if (!restore_.saved) return;
    restore_.saved = false;
    Enable(mainMenuCamera, restore_.menuCameraEnabled);
    Enable(CarSelectionCamera, restore_.garageCameraEnabled);
    if (Canvas* canvas = menuCanvas.get()) {
        canvas->renderMode = restore_.renderMode;
        canvas->worldCamera = restore_.worldCamera;
    }
}

void CarSelectionScript::setUpCarSelection() {
    Show(CarSelectionCanvas, true);
    Enable(CarSelectionCamera, true);
    Enable(mainMenuCamera, false);
    Show(loadingScreenObject, false);
    // From the title the garage opens on the truck the player chose; from a level on the first.
    const int shown = Store().GetInt(Constant::SelectedCar, 0);
    // A stored truck that is not owned also opens the garage on truck 0.
    Body_no = browseOnly && Owned(shown) ? shown : 0;
    currentCar = Body_no;
    // The opening shows truck 0 by itself, which is not the player's choice: the owned truck
    // last chosen stays the one to come back to after a tried one.
    const int chosen = Store().GetInt(Constant::SelectedCarNo, 0);
    UpdateVehicle();
    // Has to follow UpdateVehicle, which stores an owned truck as SelectedCar just by showing it.
    // With truck 2 chosen and the garage opening on an owned truck 0, SelectedCar becomes 0 there
    // and 2 again here.
    if (Owned(chosen)) Store().SetInt(Constant::SelectedCar, chosen);
    ShowBalance();
}

void CarSelectionScript::ShowBalance() {
    if (Text* text = FirstText(EarnedCoins)) text->text(std::to_string(Constant::GetCoins()));
}

// Brings the whole screen in line with Body_no; the arrows call it after each change. Apart from
// drawing, it sets currentCar and the material, which buying, trying and painting work on.
void CarSelectionScript::UpdateVehicle() {
    const int n = truckCount();
    if (n == 0) {
        Log::Warning("CarSelectionScript: no trucks to show");
        return;
    }
    // A stored index can lie beyond the trucks present: 9 with five trucks shows the last one, 4.
    Body_no = std::clamp(Body_no, 0, n - 1);
    for (int i = 0; i < n; ++i) CarContainer->children()[static_cast<std::size_t>(i)]->SetActive(i == Body_no);
    Show(rightbutton, Body_no < n - 1);
    Show(left_button, Body_no > 0);
    const bool unlocked = Owned(Body_no);
    SetUI(!unlocked);
    const bool priced = Body_no < static_cast<int>(VehiclePrices.size());
    if (Text* text = FirstText(Prices))
        text->text(priced ? std::to_string(VehiclePrices[static_cast<std::size_t>(Body_no)]) : "");
    // Showing an owned truck is enough to select it. A locked one leaves the stored selection
    // alone, so OwnTruck still finds the last owned truck while the player looks at locked ones.
    if (unlocked) Store().SetInt(Constant::SelectedCar, Body_no);
    setStats(Body_no);
    if (truckName && Body_no < static_cast<int>(truckNames.size()))
        truckName->text(truckNames[static_cast<std::size_t>(Body_no)]);
    currentCar = Body_no;
    const Vehicle* vehicle = CarContainer->children()[static_cast<std::size_t>(currentCar)]->GetComponent<Vehicle>();
    // Null when the truck has no Vehicle component; Customize and OnColorChange test for that
    // before touching the paint.
    currentVehicleMaterial = vehicle ? vehicle->vehicleMaterial : nullptr;
}

// Go and try are offered only when the garage was opened on the way to a level, go for an owned
// truck and try for a locked one. With browseOnly neither shows.
void CarSelectionScript::SetUI(bool isLocked) {
    for (const auto* o : {&unlockdialog, &UnlockThisCarButton, &lockObject, &Prices}) Show(*o, isLocked);
    Show(tryThisTruckButton, isLocked && !browseOnly);
    Show(goButton, !isLocked && !browseOnly);
    Show(CustomizeButton, !isLocked);
}

void CarSelectionScript::setStats(int input) {
    // A truck without statistics leaves the bars and numbers as they were.
    if (input < 0 || input >= static_cast<int>(vehicleStat.size())) return;
    const VehicleStats& s = vehicleStat[static_cast<std::size_t>(input)];
    // The bars' factors (3, 5, 6) are clamped to 1: each bar shows the truck's value at once.
    const auto fill = [](Handle<Image>& bar, float to, float factor) {
        // Without a bar the target itself is returned, so the number beside it is still right.
        if (!bar) return to;
        bar->fillAmount(factor >= 1.f ? to : math::Lerp(bar->fillAmount(), to, factor));
        return bar->fillAmount();
    };
    // The numbers are the bar's fill scaled to a full mark: a fill of 0.5 reads 60 for
    // acceleration, 110 for health and 175 for top speed.
    acvalue = fill(acclFiller, s.acceleration, 3.f) * 120.f;
    healthvalue = fill(Healthfiller, s.health, 5.f) * 220.f;
    speedvalue = fill(speedFiller, s.topSpeed, 6.f) * 350.f;
    if (accText) accText->text(Statistic(acvalue));
    if (healthText) healthText->text(Statistic(healthvalue));
    if (speedText) speedText->text(Statistic(speedvalue));
}

void CarSelectionScript::moveLeft() {
    Click();
    if (Body_no <= 0) return;
    --Body_no;
    UpdateVehicle();
}

void CarSelectionScript::moveRight() {
    Click();
    // With no trucks the limit is -1, so this returns before the index can move.
    if (Body_no >= truckCount() - 1) return;
    ++Body_no;
    UpdateVehicle();
}

// Buys the truck on show. The price, ownership and balance are all checked before anything is
// written, so a refusal leaves the store unchanged.
void CarSelectionScript::UnlockThisTruck() {
    Click();
    if (currentCar < 0 || currentCar >= static_cast<int>(VehiclePrices.size())) {
        Log::Warning("CarSelectionScript: truck " + std::to_string(currentCar) + " has no price; it cannot be bought");
        return;
    }
    const int price = VehiclePrices[static_cast<std::size_t>(currentCar)];
    // A negative price would pass the balance test and add coins: 50 minus -100 is 150.
    if (Owned(currentCar) || price < 0) {
        Log::Warning("CarSelectionScript: truck " + std::to_string(currentCar) +
                     (price < 0 ? " has a negative price" : " is already owned") + "; nothing bought");
        return;
    }
    const int balance = Constant::GetCoins();
    // Having exactly the price is enough; 500 coins buy a truck at 500 and leave 0.
    if (balance < price) {
        StartRoutine(notEnoughCoins(), "CarSelectionScript.notEnoughCoins");
        return;
    }
    // The unlock and the balance land together.
    Kestrel::BundledWrites()
        .SetInt(Constant::CarLockKey(currentCar), 1)
        .SetInt(Constant::Coins, balance - price)
        .Commit();
    StartRoutine(DelayedPartyPoppers(), "CarSelectionScript.DelayedPartyPoppers");
    ShowBalance();
    if (auto* menu = MainMenuScript::instance.get())
        if (menu->CoinsText) menu->CoinsText->text(std::to_string(Constant::GetCoins()));
    SetUI(false);
}

Routine CarSelectionScript::notEnoughCoins() {
    Show(enough_coinsDialog, true);
    co_await WaitRealSeconds(kMessageSeconds);
    Show(enough_coinsDialog, false);
}

// Only this routine waits. UnlockThisTruck carries on at once and refreshes the balance and
// buttons while the poppers show.
Routine CarSelectionScript::DelayedPartyPoppers() {
    Show(partyPoppers, true);
    co_await WaitRealSeconds(kMessageSeconds);
    Show(partyPoppers, false);
}

// Levels count from 1, so 0 means none was picked. The action name only goes into the warning.
bool CarSelectionScript::LevelChosen(const char* action) const {
    if (Constant::Selected_Level >= 1 && Constant::IsValidMode(Constant::modeID)) return true;
    Log::Warning(std::string("CarSelectionScript: ") + action + " needs a chosen level; none is");
    return false;
}

void CarSelectionScript::AskForVideo(RewardedVideoType type) {
    GoogleAdMobController* ads = GoogleAdMobController::AdUtility.get();
    if (!ads) {
        Log::Warning("CarSelectionScript: no ads facade; no video");
        return;
    }
    // The reward comes later, when the player may have browsed on, so the kind of reward and the
    // truck to lend are fixed now.
    rewardedVideoType = type;
    trialTruck_ = currentCar;
    // RewardedVideoComplete pays only for this number. Asking again replaces it, and a late reward
    // for the earlier video is then ignored.
    videoRequest_ = ads->ShowRewardedAd(
        type == RewardedVideoType::TryFreeTruck ? "this truck for one level" : std::to_string(kVideoCoins) + " coins");
}

void CarSelectionScript::ShowRewardedVideoToEarnCoins() { AskForVideo(RewardedVideoType::MoreCoins); }

void CarSelectionScript::TryFreeTruck() {
    // Checked before the video because the reward starts the level straight away, and StartLevel
    // does not check again.
    if (!LevelChosen("trying a truck")) return;
    if (Owned(currentCar)) {
        Log::Warning("CarSelectionScript: truck " + std::to_string(currentCar) + " is owned; nothing to try");
        return;
    }
    AskForVideo(RewardedVideoType::TryFreeTruck);
}

void CarSelectionScript::RewardedVideoComplete(int request) {
    // Only a video this garage asked for pays here, and only once.
    if (request == 0 || request != videoRequest_) return;
    // Cleared before paying, so a repeated report no longer matches. Since 0 also means that
    // nothing is pending, the test above turns away a request numbered 0 separately.
    videoRequest_ = 0;
    switch (rewardedVideoType) {
        case RewardedVideoType::TryFreeTruck:
            // Lent for one level; the truck the player owns stays the one to come back to.
            Kestrel::BundledWrites()
                .SetInt(Constant::TryFreeTruck, trialTruck_)
                .SetInt(Constant::SelectedCarNo, OwnTruck())
                .Commit();
            StartLevel();
            break;
        case RewardedVideoType::MoreCoins:
            // The amount is the same constant AskForVideo names in the offer, so the two stay
            // equal if it changes.
            Store().SetInt(Constant::Coins, Kestrel::BundledWrites::CoinsPlus(kVideoCoins));
            ShowBalance();
            break;
        default: break;
    }
}

void CarSelectionScript::NowLoadLevel() {
    if (!LevelChosen("starting")) return;
    if (!Owned(currentCar)) {
        Log::Warning("CarSelectionScript: truck " + std::to_string(currentCar) +
                     " is locked; the level does not start");
        return;
    }
    // Stored before the load begins. It is also the choice setUpCarSelection puts back when the
    // garage next opens.
    Store().SetInt(Constant::SelectedCarNo, currentCar);
    StartLevel();
}

// The shared last step for an owned and a borrowed truck. It checks neither level nor ownership,
// so callers must have done so and stored the truck first.
void CarSelectionScript::StartLevel() {
    if (auto* ads = GoogleAdMobController::AdUtility.get()) ads->DestroyBannerAd();
    Click();
    Show(loadingScreenObject, true);
    if (auto* menu = MainMenuScript::instance.get())
        menu->loadGameplayScene();
    else
        Log::Error("CarSelectionScript: no main menu to start the level");
}

void CarSelectionScript::Customize() {
    Show(vehicleSelection, false);
    Show(colorPicker, true);
    // The picker starts from the truck's own paint, not from whatever it last showed.
    if (ColorPicker* p = picker.get(); p && currentVehicleMaterial) p->color(currentVehicleMaterial->color());
}

// Nothing needs applying here, as OnColorChange has already painted the truck with each colour
// picked.
void CarSelectionScript::DoneCustomize() {
    Show(vehicleSelection, true);
    Show(colorPicker, false);
}

void CarSelectionScript::OnColorChange(Vector4 newColor) {
    // Alpha is forced to 1, so a see-through colour from the picker still gives solid paint.
    if (currentVehicleMaterial) currentVehicleMaterial->color({newColor.x, newColor.y, newColor.z, 1.f});
}

void CarSelectionScript::BackButton() {
    ShowBalance();
    MainMenuScript* menu = MainMenuScript::instance.get();
    if (menu && browseOnly) {
        menu->UnLoadVehicleSelection();  // clicks itself
        return;
    }
    Click();
    // Back to the level grid the garage was opened from.
    if (menu) {
        for (const auto* o : {&menu->CarSelectionStuff, &menu->carSelectionCanvas, &menu->Garage, &menu->garage_cheppy})
            Show(*o, false);
        Show(menu->levelSelection, true);
        // The grid is set up again for the current mode once its panel is showing.
        menu->LevelSelectionManager(Constant::modeID);
    } else {
        Show(CarSelectionCanvas, false);
        Show(CarSelectionStuff, false);
    }
}

void CarSelectionScript::Home() {
    // Leaves before the click below, because BackButton takes care of the sound and a second one
    // would play over it.
    if (browseOnly) {
        BackButton();
        return;
    }
    Click();
    // Leaves to the mode selection (the menu's own way back; there is no scene of that name).
    if (auto* menu = MainMenuScript::instance.get())
        menu->BackToModeSelection();
    else
        Log::Error("CarSelectionScript: no main menu to go back to");
}
