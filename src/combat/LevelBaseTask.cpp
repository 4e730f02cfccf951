/*
 * Readies a level at start and, on arena screens, runs it as a chain of waves. Start loads the
 * current wave's opponent count into Constant::EnemyTaskLevelBase, and Update waits for that
 * shared counter to fall to zero. It then either loads the next count and starts Showgarage, or
 * asks the HUD for the level-complete dialog. Showgarage hands over to HidegarageAnimation, which
 * gives the view back and releases the new wave. Both depend on index, so Update must raise it
 * before they start.
 */
#include "combat/LevelBaseTask.h"

#include "combat/EnemyDamage.h"
#include "combat/HealthScript.h"
#include "combat/LevelCompleteTrigger.h"
#include "combat/LevelFailTrigger.h"
#include "combat/OpponentDriver.h"
#include "combat/PitTrap.h"
#include "combat/VortexPull.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/physics/CylinderCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Canvas.h"
#include "progress/Constant.h"
#include "run/RunHud.h"
#include "run/RunStage.h"

using namespace engine;

namespace {
// A truck at 60 of 100 goes to 75 between waves; at 90 the cap holds it at 100.
constexpr float kWaveHealthShare = 0.25f;

void Activate(const Handle<GameObject>& go, bool active) {
    if (go) go->SetActive(active);
}
}  // namespace

bool LevelBaseTask::IsArenaScene() {
    Engine* engine = Engine::TryCurrent();
    if (!engine) return false;
    const std::string& scene = engine->activeScene().name();
    return scene == Constant::GameplayScreen || scene == Constant::DeadlyScreen;
}

// Reuses a component already on the named child, so values set there survive, and adds one
// otherwise. Null means the level has no such child, which is allowed.
template <class T>
T* LevelBaseTask::Equip(const char* child) {
    Transform* node = transform().Find(child);
    if (!node) return nullptr;
    if (T* existing = node->GetComponent<T>()) return existing;
    return &node->gameObject().AddComponent<T>();
}

void LevelBaseTask::AttachVolumes() {
    Equip<LevelCompleteTrigger>("LevelCompleteTrigger");
    Equip<LevelFailTrigger>("LevelFailTrigger");
    Equip<PitTrap>("Pit");
    if (VortexPull* pull = Equip<VortexPull>("Vortex"))
        if (auto* zone = pull->GetComponent<CylinderCollider>()) pull->radius = zone->radius();
}

void LevelBaseTask::Awake() {
    // Run flags of an earlier run do not carry into this one.
    Constant::isShielded = false;
    // Left set, the finish would return early for the player and a rival's entry would no longer
    // lose the race.
    Constant::islevelComplete = false;
}

void LevelBaseTask::Start() {
    AttachVolumes();
    if (index < 0 || index >= static_cast<int>(WaveTask.size())) {
        Log::Error("LevelBaseTask on '" + gameObject().name() + "': no wave " + std::to_string(index) +
                   " in a list of " + std::to_string(WaveTask.size()));
        index = 0;
        if (WaveTask.empty()) WaveTask.push_back(0);
    }
    Constant::EnemyTaskLevelBase = WaveTask[index];
    MainCamera = GameObject::FindWithTag("MainCamera");
    canvas = GameObject::FindWithTag("Menu");
    StartRoutine(FindPlayer(), "FindPlayer");
}

Routine LevelBaseTask::FindPlayer() {
    co_await WaitSeconds(2.f);
    _player = RunStage::Player();
}

void LevelBaseTask::Update() {
    if (Constant::EnemyTaskLevelBase > 0 || isLevelComplete) return;
    // Only the arena screens are won by clearing waves. A level object lives and dies with its
    // screen, so elsewhere there is never a wave to count and its Update leaves the frame.
    if (!IsArenaScene()) {
        if (gameObject().scene() != &Engine::Current().persistentScene()) Component::Update();
        return;
    }
    // EnemyWaves includes the wave just cleared, so above 1 means another follows. With WaveTask
    // {2, 3}, EnemyWaves 2 and index 0, the first clearing gives EnemyWaves 1, index 1 and a
    // counter of 3; the second ends the level.
    if (EnemyWaves > 1) {
        if (index + 1 >= static_cast<int>(WaveTask.size())) {
            Log::Error("LevelBaseTask on '" + gameObject().name() + "': " + std::to_string(EnemyWaves) +
                       " waves left but no wave " + std::to_string(index + 1) + "; the level ends here");
        } else {
            --EnemyWaves;
            ++index;
            Constant::EnemyTaskLevelBase = WaveTask[index];
            StartRoutine(Showgarage(), "Showgarage");
            return;
        }
    }
    // Set before the dialog so that later frames return at the top and the dialog is asked for
    // once.
    isLevelComplete = true;
    if (RunHud* hud = RunHud::current.get())
        hud->ShowLevelCompleteDialog();
    else
        Log::Warning("LevelBaseTask: level complete but the screen has no HUD");
}

void LevelBaseTask::ShowCanvas(bool show) {
    GameObject* root = canvas.get();
    if (!root) return;
    // The HUD's own object is never switched off: its routines (rewards, failure,
    // respawn) must go on during the cut-scene. Its drawing is hidden instead.
    if (root->GetComponent<RunHud>()) {
        if (auto* c = root->GetComponent<Canvas>()) c->enabled(show);
        return;
    }
    root->SetActive(show);
}

Routine LevelBaseTask::Showgarage() {
    co_await WaitSeconds(1.f);
    // The truck may have been re-created since FindPlayer ran; the old handle serves if the stage
    // has none now.
    if (GameObject* player = RunStage::Player()) _player = player;
    if (_player)
        if (auto* health = _player->GetComponent<HealthScript>()) {
            BackCamera = health->BackCameraObject;
            health->AddHealthShare(kWaveHealthShare);
        }
    ShowCanvas(false);
    // A back camera is noted only if it was on, so HidegarageAnimation does not switch on one that
    // was off.
    if (BackCamera && BackCamera->activeSelf()) {
        BackCamera->SetActive(false);
        IsBackcamera = true;
    }
    Activate(MainCamera, false);
    Activate(GarageCamera, true);
    if (GameObject* garage = Garage()) garage->SetActive(true);
    co_await WaitSeconds(3.f);
    if (GarageDoorAnimation) GarageDoorAnimation->enabled(true);
    co_await WaitSeconds(2.f);
    StartRoutine(HidegarageAnimation(), "HidegarageAnimation");
}

// index already points at the new wave, so index 1 uses CarAnimation[0]. The first wave has no
// garage and gives null, as does an index past the list.
GameObject* LevelBaseTask::Garage() const {
    const int k = index - 1;
    if (k < 0 || k >= static_cast<int>(CarAnimation.size())) return nullptr;
    return CarAnimation[k].get();
}

Routine LevelBaseTask::HidegarageAnimation() {
    co_await WaitSeconds(1.f);
    ShowCanvas(true);
    if (IsBackcamera) {
        Activate(BackCamera, true);
        IsBackcamera = false;
    }
    Activate(MainCamera, true);
    Activate(GarageCamera, false);
    if (GameObject* garage = Garage()) {
        Transform& g = garage->transform();
        // The garage's first child is the truck; its health, dents and driver are switched on now
        // that the view is back.
        if (g.childCount() > 0) {
            GameObject& truck = g.GetChild(0)->gameObject();
            if (auto* health = truck.GetComponent<HealthScript>()) health->enabled(true);
            if (auto* dents = truck.GetComponent<EnemyDamage>()) dents->enabled(true);
            if (auto* driver = truck.GetComponent<OpponentDriver>()) driver->enabled(true);
        }
        if (g.childCount() > 1) g.GetChild(1)->gameObject().SetActive(false);
    }
    if (GarageDoorAnimation) GarageDoorAnimation->enabled(true);
    // The wave just begun gets its own list: the second wave carsWave2, the third carsWave3.
    const auto* wave = index == 1 ? &carsWave2 : index == 2 ? &carsWave3 : nullptr;
    // From index 3 on there is no list, and the garage's truck is all that is released here.
    if (wave)
        for (const auto& car : *wave) Activate(car, true);
}

void LevelBaseTask::EnableAllInitialEnemies() {
    for (const auto& e : EnemyObject) Activate(e, true);
}

// A kinematic body ignores forces, so opponents held that way cannot drive off until this runs.
void LevelBaseTask::EnableRigidBodyEnemies() {
    for (const auto& e : EnemyObject)
        if (e)
            if (auto* body = e->GetComponent<RigidBody>()) body->isKinematic(false);
}

void LevelBaseTask::StartingFireworksManager() { Activate(startingFireworks, true); }
