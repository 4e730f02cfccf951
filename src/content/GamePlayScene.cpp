#include "content/GamePlayScene.h"

#include <map>
#include <memory>
#include <string>

#include "combat/LevelBaseTask.h"
#include "combat/OpponentDriver.h"
#include "content/EngineSound.h"
#include "content/GameCommandLine.h"
#include "content/GamePlayHudBuilder.h"
#include "content/HudEffectsBuilder.h"
#include "content/KeyboardDriving.h"
#include "content/LevelBuilder.h"
#include "content/LongLivedServices.h"
#include "content/MeshObjects.h"
#include "content/SandboxScene.h"
#include "content/TruckBuilder.h"
#include "content/TruckCombat.h"
#include "data/GameData.h"
#include "data/LevelFile.h"
#include "data/TruckCatalogue.h"
#include "driver/Autopilot.h"
#include "driver/InputRecorder.h"
#include "driver/InputReplay.h"
#include "driver/NoviceDriver.h"
#include "driver/OutcomeReport.h"
#include "levelplay/GamePlayHud.h"
#include "levelplay/LevelLoader.h"
#include "levelplay/StuntCameraFollow.h"
#include "platform/app/App.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/RenderSettings.h"
#include "platform/vehicle/CarCamera.h"
#include "platform/vehicle/DrivingControls.h"
#include "progress/Constant.h"
#include "services/QualityHandler.h"

using namespace engine;

namespace {

// The entry is captured by value, so the prefab does not depend on the reference passed in. No
// component is made until the prefab is called with a root object.
Prefab PlayerTruck(const TruckEntry& entry) {
    return [entry](GameObject& root) {
        root.name("PlayerTruck");
        TruckBuilder::Dress(root, entry, "Player");
        root.AddComponent<EngineSound>();
        SandboxScene::BuildRadar(root);
        TruckCombat::EquipPlayer(root, entry);
    };
}

}  // namespace

const std::string& GamePlayScene::SceneName(int mode) { return Constant::SceneOfMode(mode); }

// Each lambda captures its mode by value, because the loop variable is gone by the time a scene is
// opened.
void GamePlayScene::Register() {
    for (int mode = 0; mode < Constant::kModeCount; ++mode)
        SceneManager::RegisterScene(SceneName(mode), [mode](Scene& scene) { Build(scene, mode); });
}

// The returned vector is a copy, but its pointers share the cached levels. They point to const
// data, so one caller cannot alter a level for the next.
std::vector<std::shared_ptr<const LevelData>> GamePlayScene::LoadLevels(int mode) {
    // Read once per data folder: a restart or the next level builds the screen again from the
    // same files, which do not change while the game runs.
    static std::map<std::pair<std::string, int>, std::vector<std::shared_ptr<const LevelData>>> read;
    // The data root is part of the key, so switching to another folder reads that folder's files
    // instead of returning the old ones.
    const auto key = std::make_pair(GameData::Root(), mode);
    // An empty list counts as a hit too: a mode without a good level is not read again for the
    // same root.
    if (auto it = read.find(key); it != read.end()) return it->second;
    std::vector<std::shared_ptr<const LevelData>>& levels = read[key];
    std::shared_ptr<const LevelData> fallback;
    for (int n = 1; n <= LevelFile::kLevelsPerMode; ++n) {
        std::string error;
        if (auto level = LevelFile::Load(LevelFile::Path(mode, n), mode, error)) {
            levels.push_back(std::make_shared<const LevelData>(std::move(*level)));
            if (!fallback) fallback = levels.back();
        } else {
            Log::Error("GamePlayScene: level refused: " + error);
            // The null keeps level n at index n - 1. If levels 1 and 3 are refused and level 2 is
            // good, slots 0 and 2 are later pointed at level 2 and the list keeps its full length.
            levels.push_back(nullptr);
        }
    }
    // A refused level is played as the mode's first good one rather than not at all.
    for (auto& level : levels)
        if (!level) level = fallback;
    // Without a fallback the list holds nothing but nulls. Build dereferences each entry, so it
    // has to get an empty list instead.
    if (!fallback) levels.clear();
    return levels;
}

void GamePlayScene::Build(Scene&, int mode) {
    RenderSettings::Reset();
    if (Constant::modeID != mode) {
        // Opened by name (a test, --scene): the screen decides the mode.
        Log::Info("GamePlayScene: '" + SceneName(mode) + "' opened while mode " + std::to_string(Constant::modeID) +
                  " was chosen; playing mode " + std::to_string(mode));
        Constant::modeID = mode;
    }
    const TruckCatalogue& trucks = TruckCatalogue::Shipped();
    LongLivedServices::Ensure(LongLivedServices::Clips::Now);
    const GameOptions& options = GameCommandLine::current();

    // Whoever drives instead of a player (the built-in driver, a replay) and the recorder
    // update before the driving controls, so their presses are fed in the same frame.
    const bool replaying =
        options.recording && options.recording->mode == mode && options.recording->level == Constant::Selected_Level;
    Autopilot* autopilot = nullptr;
    NoviceDriver* novice = nullptr;
    InputReplay* replay = nullptr;
    InputRecorder* recorder = nullptr;
    if (options.autoplay || replaying || !options.record.empty()) {
        GameObject& pilot = GameObject::Create("Pilot");
        if (replaying) {
            replay = &pilot.AddComponent<InputReplay>();
            replay->recording = *options.recording;
            replay->quitAtEnd = App::options().headless;
        } else if (options.autoplay && options.novice) {
            novice = &pilot.AddComponent<NoviceDriver>();
            novice->afterRun.then = App::options().headless ? AfterTheRun::Then::Quit : AfterTheRun::Then::Continue;
        } else if (options.autoplay) {
            autopilot = &pilot.AddComponent<Autopilot>();
            autopilot->afterRun.then = App::options().headless ? AfterTheRun::Then::Quit : AfterTheRun::Then::Continue;
        }
        if (!options.record.empty()) {
            recorder = &pilot.AddComponent<InputRecorder>();
            recorder->path = options.record;
        }
    }

    // The follow camera's rig holds the camera two levels down, so the closing shot can
    // take the camera away from the rig.
    GameObject& rig = GameObject::Create("CameraRig");
    auto& follow = rig.AddComponent<CarCamera>();
    follow.distance = 9.5f;
    follow.height = 4.2f;
    follow.lookAtHeight = 1.8f;
    GameObject& pivot = rig.CreateChild("CameraPivot");
    GameObject& far = pivot.CreateChild("FarControl");
    far.tag("MainCamera");
    auto& camera = far.AddComponent<Camera>();
    camera.fieldOfView(55.f);
    camera.farClipPlane(450.f);
    far.AddComponent<AudioListener>();

    // The slow-motion camera of the stunt zones, shown instead of the follow camera.
    GameObject& stuntCam = GameObject::Create("StuntCamera");
    auto& stuntLens = stuntCam.AddComponent<Camera>();
    stuntLens.fieldOfView(50.f);
    stuntLens.farClipPlane(450.f);
    stuntCam.AddComponent<StuntCameraFollow>();
    stuntCam.SetActive(false);

    GameObject& controlsObject = GameObject::Create("DrivingControls");
    auto& controls = controlsObject.AddComponent<DrivingControls>();
    controls.playerCarSource = &LevelLoader::Player;
    controlsObject.AddComponent<KeyboardDriving>(controls).quitOnBack = false;
    if (autopilot) autopilot->controls = controls;
    if (novice) novice->controls = controls;
    if (replay) replay->controls = controls;
    if (recorder) recorder->controls = controls;
    OpponentDriver::playerCarSource = &LevelLoader::Player;

    // The loader first, then the quality tier, then the HUD: each may read the one before.
    GameObject& loaderObject = GameObject::Create("LevelLoader");
    auto& loader = loaderObject.AddComponent<LevelLoader>();
    loader.modeID = mode;
    loader.carCamera = follow;
    loader.drivingControls = controls;
    const auto levels = LoadLevels(mode);
    for (const auto& level : levels) {
        loader.levelsArray.push_back(LevelBuilder::Template(level, trucks));
        loader.PlayerPOs.push_back(level->playerPosition);
    }
    for (const TruckEntry& entry : trucks.trucks) loader.PlayerCars.push_back(PlayerTruck(entry));
    // The run is the level played, shown, stored and credited as such: a number out of range
    // plays the nearest level, a refused level's slot the mode's first good one.
    const std::shared_ptr<const LevelData> played =
        levels.empty() ? nullptr : levels[static_cast<size_t>(loader.ClampedLevelIndex())];
    if (played && played->number != Constant::Selected_Level) {
        Log::Warning("GamePlayScene: level " + std::to_string(Constant::Selected_Level) +
                     " cannot be played; playing and crediting level " + std::to_string(played->number));
        Constant::Selected_Level = played->number;
    }
    if (autopilot && played) autopilot->level = played;
    if (novice && played) novice->level = played;
    if (recorder) {
        recorder->recording.mode = mode;
        recorder->recording.level = Constant::Selected_Level;
        recorder->recording.truck = loader.vehicle;
        recorder->recording.seed = App::options().seed.value_or(1u);
    }

    GameObject& qualityObject = GameObject::Create("QualityHandler");
    QualityHandler::modeSource = [] { return Constant::modeID; };
    QualityHandler::startCamSource = [] {
        std::vector<GameObject*> cams;
        if (LevelBaseTask* task = GamePlayHud::LevelTask())
            for (const auto& c : task->startCam) cams.push_back(c.get());
        return cams;
    };
    auto& quality = qualityObject.AddComponent<QualityHandler>();
    quality.cameras.push_back(camera);

    GameObject& hudObject = GamePlayHudBuilder::Build(mode, controls);
    auto* hud = hudObject.GetComponent<GamePlayHud>();
    hud->farControl = far;
    HudEffectsBuilder::Build(*hud, mode, far,
                             !played         ? Vector3(0.f)
                             : played->spawn ? played->spawn->position
                                             : played->playerPosition);
    hud->followCamera = rig;
    hud->stuntAnimCam = {stuntCam};
    if (options.report != GameOptions::Report::None) {
        auto& report = GameObject::Create("OutcomeReport").AddComponent<OutcomeReport>();
        report.win = options.report == GameOptions::Report::Win;
        report.after = options.reportAfter;
    }
    // Day levels keep the sky of their own data; night levels darken it.
    hud->NightSkyBox =
        MeshObjects::GradientSky({0.02f, 0.03f, 0.10f, 1.f}, {0.18f, 0.16f, 0.30f, 1.f}, {0.08f, 0.07f, 0.09f, 1.f});
}
