#include "menu/MainMenuScript.h"

#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "progress/Constant.h"
#include "services/AdmobBigBannerAd.h"
#include "services/GoogleAdMobController.h"

using namespace engine;

void MainMenuScript::Awake() { instance = this; }
void MainMenuScript::OnEnable() {}
void MainMenuScript::Start() {}
void MainMenuScript::Update() {}
void MainMenuScript::OnDisable() {}
void MainMenuScript::OnDestroy() {
    if (instance.get() == this) instance.Reset();
}

void MainMenuScript::Play() {}
void MainMenuScript::SingleMode() {}
void MainMenuScript::DeadlyMode() {}
void MainMenuScript::DeathRaceMode() {}
void MainMenuScript::StuntRaceMode() {}
void MainMenuScript::MudRaceMode() {}
void MainMenuScript::FreeStyleMode() {}
void MainMenuScript::MultiMode() {}
void MainMenuScript::LevelSelectionManager(int) {}
void MainMenuScript::ShowLevelSelection() {}
void MainMenuScript::OnEpisode1Click() {}
void MainMenuScript::OnEpisode2Click() {}
void MainMenuScript::OnEpisode3Click() {}
void MainMenuScript::activeCarSelection() {}
void MainMenuScript::LoadVehicleSelection() {}
void MainMenuScript::UnLoadVehicleSelection() {}
void MainMenuScript::BackFromGarage() {}
void MainMenuScript::BackToModeSelection() {}
void MainMenuScript::BackToMainMenu() {}
void MainMenuScript::OnBackPressed() {}
void MainMenuScript::OnSettingPresssed() {}
void MainMenuScript::OnSoundPressed() {}
void MainMenuScript::OnMusicPressed() {}
void MainMenuScript::OnSettingUpPressed() {}
void MainMenuScript::OnSettingDownPressed() {}
void MainMenuScript::OnSettingBackPressed() {}
void MainMenuScript::RateUsPressed() {}
void MainMenuScript::OnRateUSButtonPressed() {}
void MainMenuScript::RateUs() {}
void MainMenuScript::RateUsLater() {}
void MainMenuScript::MoregamesPressed() {}
void MainMenuScript::FBPressed() {}
void MainMenuScript::ShowStore(bool) {}
void MainMenuScript::showRewardedVideo() {}
void MainMenuScript::RewardedVideoComplete() {}
void MainMenuScript::GiveHourlyBonus() {}
void MainMenuScript::application_quit() {}
void MainMenuScript::CancelExit() {}
void MainMenuScript::lockedmessage() {}
void MainMenuScript::DeathRacemessage() {}
void MainMenuScript::StuntRacemessage() {}
void MainMenuScript::FreeStylemessage() {}
void MainMenuScript::VideoWatchedForNextLevelDeadly() {}
void MainMenuScript::VideoWatchedForNextLevelDeathRace() {}
void MainMenuScript::VideoWatchedForNextLevelStuntRace() {}
void MainMenuScript::UnlockNextLevel() {}
void MainMenuScript::WatchVideoForNextLevel(int) {}
void MainMenuScript::OnBackKey() {}
void MainMenuScript::OpenModeButton(const Handle<GameObject>&) {}
void MainMenuScript::CheckModeUnlock(const Handle<GameObject>&, const std::string&, const std::string&, int, int) {}
void MainMenuScript::GrantNextLevel(int) {}
void MainMenuScript::ShowBalance(const Handle<Text>&) const {}

void MainMenuScript::loadGameplayScene() {
    Constant::Isnext = false;
    Constant::CurrentScene = Constant::SceneOfMode(Constant::modeID);
    if (AdmobBigBannerAd* banner = AdmobBigBannerAd::Instance()) banner->showBigBanner(BigBannerPosition::Right);
    StartRoutine(SceneLoader(), "SceneLoader");
}

Routine MainMenuScript::SceneLoader() {
    co_await WaitRealSeconds(3.f * Time::unscaledDeltaTime());
    if (GoogleAdMobController::AdUtility) GoogleAdMobController::AdUtility->ShowInterstitialAd();
    co_await WaitRealSeconds(0.25f);
    auto load = SceneManager::LoadSceneAsync(Constant::LoadingScreen);
    if (!load) co_return;
    load->allowSceneActivation(false);
    co_await WaitUntil([load] { return load->progress() >= 0.85f; });
    co_await WaitRealSeconds(0.5f);
    load->allowSceneActivation(true);
}

Routine MainMenuScript::UnlockSequence(Handle<GameObject>, const std::string&, const std::string&) { co_return; }
Routine MainMenuScript::ShowMessage(Handle<GameObject>) { co_return; }
Routine MainMenuScript::CashAnimation() { co_return; }
