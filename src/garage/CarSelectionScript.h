#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Handle.h"
#include "platform/core/MathTypes.h"
#include "platform/core/Routine.h"
#include "platform/render/Material.h"
#include "platform/ui/Canvas.h"
#include "services/RewardedVideoType.h"

namespace engine {
class Camera;
class GameObject;
class Image;
class Text;
}  // namespace engine
class ColorPicker;

// The garage: step through the trucks, see their statistics and price, buy one with coins,
// try a locked one by video for one level, earn coins by video, paint, and start the chosen
// level with the shown truck.
class CarSelectionScript : public engine::Component {
public:
    struct VehicleStats {
        float acceleration = 0.f;
        float health = 0.f;
        float topSpeed = 0.f;
    };

    static inline engine::Handle<CarSelectionScript> instance;

    engine::Handle<engine::GameObject> CarContainer;
    engine::Handle<engine::GameObject> CarSelectionStuff;
    engine::Handle<engine::GameObject> CarSelectionCanvas;
    engine::Handle<engine::Camera> mainMenuCamera, CarSelectionCamera;
    engine::Handle<engine::GameObject> left_button, rightbutton, goButton;
    engine::Handle<engine::GameObject> unlockdialog, UnlockThisCarButton, lockObject, tryThisTruckButton;
    engine::Handle<engine::GameObject> Prices;
    engine::Handle<engine::GameObject> CustomizeButton;
    std::vector<int> VehiclePrices;
    engine::Handle<engine::GameObject> EarnedCoins;
    engine::Handle<engine::GameObject> enough_coinsDialog;
    engine::Handle<engine::GameObject> partyPoppers;
    engine::Handle<engine::GameObject> loadingScreenObject;
    engine::Handle<engine::GameObject> vehicleSelection, colorPicker;
    // The picker on the colour panel, set to the shown truck's paint when the panel opens.
    engine::Handle<ColorPicker> picker;
    engine::Handle<engine::Image> acclFiller, Healthfiller, speedFiller;
    engine::Handle<engine::Text> accText, healthText, speedText;
    std::vector<VehicleStats> vehicleStat;
    // The shown truck's name (scene data; optional).
    engine::Handle<engine::Text> truckName;
    std::vector<std::string> truckNames;
    // The menu's canvas, shown through the garage camera while the garage is open.
    engine::Handle<engine::Canvas> menuCanvas;
    // The level grids the garage was opened from, for Back.
    engine::Handle<engine::GameObject> levelSelection;

    // Opened from the title screen: browse, buy and paint; no level to start or truck to try.
    bool browseOnly = false;

    int Body_no = 0;
    int currentCar = 0;
    RewardedVideoType rewardedVideoType = RewardedVideoType::MoreCoins;
    std::shared_ptr<engine::Material> currentVehicleMaterial;
    float acvalue = 0.f, healthvalue = 0.f, speedvalue = 0.f;

    static constexpr int kVideoCoins = 500;
    static constexpr float kMessageSeconds = 3.f;

    void OnEnable() override;
    void OnDisable() override;

    void moveLeft();
    void moveRight();
    void UnlockThisTruck();
    void TryFreeTruck();
    void ShowRewardedVideoToEarnCoins();
    void NowLoadLevel();
    void Customize();
    void DoneCustomize();
    void BackButton();
    void Home();

    // The reward of request `request`; only the garage's own outstanding request pays here.
    void RewardedVideoComplete(int request);
    void OnColorChange(engine::Vector4 newColor);

    void setUpCarSelection();
    void UpdateVehicle();
    void SetUI(bool isLocked);
    void setStats(int input);

    int truckCount() const;
    // The truck the player owns and last looked at, which a lent truck does not replace.
    static int OwnTruck();
    // A statistic as the player reads it: a whole number.
    static std::string Statistic(float value);
    // True while a video the garage asked for has not paid yet.
    bool videoPending() const { return videoRequest_ != 0; }

private:
    engine::Routine notEnoughCoins();
    engine::Routine DelayedPartyPoppers();
    void ShowBalance();
    bool LevelChosen(const char* action) const;
    void StartLevel();
    void AskForVideo(RewardedVideoType type);
    bool Owned(int truck) const;

    engine::Event<int>::Id rewardSubscription_{};
    engine::Event<int>::Id cancelSubscription_{};
    engine::Event<engine::Vector4>::Id colorSubscription_{};
    bool subscribed_ = false;
    // The number of the video request the garage waits on; 0 when none.
    int videoRequest_ = 0;
    int trialTruck_ = 0;
    // What opening the garage changed, put back exactly when it closes.
    struct Restore {
        bool saved = false;
        engine::Canvas::RenderMode renderMode = engine::Canvas::RenderMode::ScreenSpaceOverlay;
        engine::Handle<engine::Component> worldCamera;
        bool menuCameraEnabled = true, garageCameraEnabled = false;
    } restore_;
};
