#pragma once

#include <memory>
#include <string>
#include <vector>

#include "levelplay/ResultReadouts.h"
#include "levelplay/RunAds.h"
#include "levelplay/RunResult.h"
#include "levelplay/RunStart.h"
#include "levelplay/StuntReadouts.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"
#include "platform/core/Routine.h"
#include "platform/ui/Sprite.h"
#include "presentation/OverlayQueue.h"
#include "run/RunHud.h"
#include "services/RewardedVideoType.h"

namespace engine {
class Animation;
class AudioSource;
class Button;
class Image;
class Material;
class RectTransform;
class Text;
}  // namespace engine
class CameraShake;
class LevelBaseTask;
class StatsPointsAnimHandler;

// The controller of a level run: the designer's pieces, the health bar and mirror, and the
// one place buttons and other parts call. The work sits in parts of its own: the start and
// pauses (`RunStart`), the end and stored progress (`RunResult`), the result read-outs
// (`ResultReadouts`), the ads and rewarded videos (`RunAds`) and the stunt panels of free
// style (`StuntReadouts`). Other parts report outcomes through `RunHud::current`.
class GamePlayHud : public RunHud {
public:
    // The running screen's HUD, or null.
    static GamePlayHud* Current() { return dynamic_cast<GamePlayHud*>(current.get()); }

    // ---- designer references: run flow ----
    engine::Handle<engine::GameObject> Objectivedialog;
    engine::Handle<engine::Text> Objective;
    engine::Handle<engine::Text> objective_no;
    engine::Handle<engine::GameObject> gpControls;
    engine::Handle<engine::GameObject> PauseDialog;
    engine::Handle<engine::GameObject> TryFreeTruckCard;
    std::shared_ptr<engine::Material> DaySkyBox;
    std::shared_ptr<engine::Material> NightSkyBox;
    engine::Handle<engine::Image> readyRaceImage;
    std::vector<engine::Sprite> readyRaceSprite;
    std::vector<engine::Handle<engine::AudioSource>> countdown;
    engine::Handle<engine::GameObject> raceSound;
    std::vector<engine::Handle<engine::GameObject>> startCam;
    engine::Handle<engine::GameObject> TriggerPlane;
    engine::Handle<engine::Image> HealthBar;
    engine::Handle<engine::GameObject> BackMirrorButton;
    engine::Handle<engine::GameObject> BackMirrorButtonTransparent;
    engine::Handle<engine::GameObject> rateUs;
    engine::Handle<engine::GameObject> LevelupDialog;
    // The prompts over the result (the level-up note, then the rating question), one at a time.
    engine::Handle<Kestrel::OverlayQueue> prompts;
    // The failure dialog's line saying why the run was lost.
    engine::Handle<engine::Text> failReasonText;
    // The whirlpool's read-out of the spare trucks left.
    engine::Handle<engine::Text> spareTrucksText;
    engine::Handle<engine::GameObject> CrowdSound;
    engine::Handle<engine::GameObject> HighestScore;
    engine::Handle<engine::GameObject> currentScorePanel;
    engine::Handle<engine::Text> currentScoreText;
    engine::Handle<engine::GameObject> rainEffect;
    engine::Handle<CameraShake> CamShaking;
    engine::Handle<engine::GameObject> radar;  // the object whose radar is shown and hidden

    // ---- designer references: result ----
    engine::Handle<engine::GameObject> LevelComplete;
    engine::Handle<engine::GameObject> LevelFail;
    engine::Handle<engine::GameObject> minimap;
    engine::Handle<engine::GameObject> farControl;
    engine::Handle<engine::GameObject> extraPoints;
    engine::Handle<engine::Button> WatchVideoButton;
    engine::Handle<engine::Button> TryFreeTruckButton;
    // Next is offered only on the result dialog.
    engine::Handle<engine::GameObject> NextButton;

    // ---- designer references: read-outs and stunt panels ----
    engine::Handle<engine::Text> LevelEnemies;
    engine::Handle<engine::Text> TotalJumps;
    engine::Handle<engine::Text> pointsCount;
    engine::Handle<engine::Text> totalCash;
    engine::Handle<engine::Text> totalHits;
    engine::Handle<engine::Animation> inAirTextAnimation;
    engine::Handle<StatsPointsAnimHandler> DestructionPoint;

    // ---- state ----
    int SelectedLevel = 0;
    std::string levelNo;
    int behaviorType = 4;
    bool isFirstInput = true;
    bool isClosePauseDialog = false;
    float gameStartTime = 0.f;
    bool isBackMirror = false;
    float timeDuration = 0.f;
    int failureCount = 0;
    int hits_Nmbr = 0;
    RewardedVideoType rewardedVideoType = RewardedVideoType::MoreCoins;
    float TotalPoints = 0.f;
    bool once = true;

    // ---- lifecycle ----
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    // ---- buttons ----
    void CloseObjectiveDialog();
    void OnPausePressed();
    void OnResumePressed();
    void OnRestartPressed();
    void OnHomePressed();
    void OnNextPressed();
    void OnBackCameraPressed();
    void RateUs();
    void RateUsLater();
    void CloseLevelUpDialog();
    void OnInputDown(engine::RectTransform& rect);
    void OnInputUp(engine::RectTransform& rect);
    void Reset();
    void WatchVideoPressed();
    void TryFreeTruck();
    void onRewardedVideoCompleted();
    // The failure dialog's revive, paid by a rewarded video.
    void ReviveVideoPressed();
    // The device back key (tested every frame).
    void OnBackKey();

    // ---- reported by other parts ----
    void UpdateHealth(float health) override;
    void ShowLevelCompleteDialog() override;
    void ShowLevelCompleteAfterPickup();
    using RunHud::ShowFailedDialog;
    void ShowFailedDialog(FailReason why) override;
    engine::Routine Hit_Points() override;
    void Extra_Points();
    // The reward of request `request`; only the HUD's own outstanding request pays.
    void RewardedVideoComplete(int request);

    // ---- read-outs ----
    engine::Routine StartTextAnimation(std::string text, bool instant);
    void startPrinting(const std::string& text, bool instant);
    // Whether the result's read-outs are still being typed.
    bool readoutsTyping() const { return readouts_.Typing(*this); }
    engine::Routine HitAnimation();
    void showCarDestructionStats(int points) override;

    // ---- stunts (free style) ----
    void ShowAirTime() override;
    void DisableAirTime() override;
    void showflipStats() override;
    void showLongJumpStats() override;
    engine::Routine CalculatePoints(int earnedPoints, float time, engine::Handle<engine::GameObject> HideObject);
    engine::Routine FlipObjectiveCheck();
    engine::Routine JumpObjectiveCheck();
    engine::Routine CamShakingEffect();

    // ---- run outcome ----
    using Outcome = RunOutcome;
    Outcome outcome() const { return result_.outcome(); }
    // Stars for a run of `seconds` in `mode`; 0 for a mode that stores none.
    static int StarsFor(int mode, float seconds) { return RunResult::StarsFor(mode, seconds); }
    // The level task on the loader's level object, or null.
    static LevelBaseTask* LevelTask();
    // The scene's mode: the loader's when there is one, else Constant::modeID.
    int SceneMode() const;

private:
    RunStart start_;
    RunResult result_;
    ResultReadouts readouts_;
    RunAds ads_;
    StuntReadouts stunts_;
};
