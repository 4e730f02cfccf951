#include "combat/LevelBaseTask.h"

#include <algorithm>

#include "combat/HealthScript.h"
#include "levelplay/GamePlayHud.h"
#include "levelplay/LevelLoader.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/physics/RigidBody.h"
#include "platform/ui/Animation.h"
#include "progress/Constant.h"

using namespace engine;

namespace {

void Show(const Handle<GameObject>& go, bool active) {
    if (GameObject* g = go.get()) g->SetActive(active);
}

}  // namespace

bool LevelBaseTask::IsArenaScene() {
    const std::string& scene = SceneManager::activeSceneName();
    return scene == Constant::GameplayScreen || scene == Constant::DeadlyScreen;
}

void LevelBaseTask::Start() {
    if (index < 0 || index >= static_cast<int>(WaveTask.size())) {
        Log::Error("LevelBaseTask: wave " + std::to_string(index) + " is not in the wave list; starting at wave 0");
        index = 0;
    }
    Constant::EnemyTaskLevelBase = WaveTask.empty() ? 0 : WaveTask[static_cast<size_t>(index)];
    MainCamera = GameObject::FindWithTag("MainCamera");
    canvas = GameObject::FindWithTag("Menu");
    StartRoutine(FindPlayer(), "FindPlayer");
}

Routine LevelBaseTask::FindPlayer() {
    co_await WaitSeconds(2.f);
    _player = LevelLoader::Player();
}

void LevelBaseTask::Update() {
    // Only the arena screens are won by wrecking every wave.
    if (!IsArenaScene()) return;
    if (Constant::EnemyTaskLevelBase > 0 || isLevelComplete) return;
    if (EnemyWaves > 1 && index + 1 < static_cast<int>(WaveTask.size())) {
        --EnemyWaves;
        ++index;
        Constant::EnemyTaskLevelBase = WaveTask[static_cast<size_t>(index)];
        StartRoutine(Showgarage(), "Showgarage");
        return;
    }
    isLevelComplete = true;
    if (GamePlayHud* hud = GamePlayHud::gph.get())
        hud->ShowLevelCompleteDialog();
    else
        Log::Warning("LevelBaseTask: the level is won but there is no HUD to tell");
}

void LevelBaseTask::EnableAllInitailEnemies() {
    for (const auto& e : EnemyObject) Show(e, true);
}

void LevelBaseTask::EnableRigidBodyEnemies() {
    for (const auto& e : EnemyObject)
        if (GameObject* go = e.get())
            if (auto* body = go->GetComponent<RigidBody>()) body->isKinematic(false);
}

void LevelBaseTask::StartingFireworksManager() { Show(startingFireworks, true); }

Routine LevelBaseTask::Showgarage() {
    co_await WaitSeconds(1.f);
    _player = LevelLoader::Player();
    if (GameObject* player = _player.get())
        if (auto* health = player->GetComponent<HealthScript>()) {
            // A bonus between waves, never above a full truck.
            health->currentHealth = std::min(health->startingHealth, health->currentHealth * 1.25f);
            if (GamePlayHud* hud = GamePlayHud::gph.get())
                hud->UpdateHeealth(health->currentHealth / health->startingHealth);
        }
    Show(canvas, false);
    if (GameObject* back = BackCamera.get(); back && back->activeSelf()) {
        back->SetActive(false);
        IsBackcamera = true;
    }
    Show(MainCamera, false);
    Show(GarageCamera, true);
    const int cut = index - 1;
    if (cut >= 0 && cut < static_cast<int>(CarAnimation.size())) Show(CarAnimation[static_cast<size_t>(cut)], true);
    co_await WaitSeconds(3.f);
    if (Animation* door = GarageDoorAnimation.get()) door->enabled(true);
    co_await WaitSeconds(2.f);
    StartRoutine(HidegarageAnimation(), "HidegarageAnimation");
}

Routine LevelBaseTask::HidegarageAnimation() {
    co_await WaitSeconds(1.f);
    Show(canvas, true);
    if (IsBackcamera) {
        Show(BackCamera, true);
        IsBackcamera = false;
    }
    Show(MainCamera, true);
    Show(GarageCamera, false);
    const int cut = index - 1;
    if (cut >= 0 && cut < static_cast<int>(CarAnimation.size()))
        if (GameObject* anim = CarAnimation[static_cast<size_t>(cut)].get()) {
            Transform& t = anim->transform();
            if (t.childCount() > 0)
                for (HealthScript* health : t.GetChild(0)->gameObject().GetComponents<HealthScript>())
                    health->enabled(true);
            if (t.childCount() > 1) t.GetChild(1)->gameObject().SetActive(false);
        }
    if (Animation* door = GarageDoorAnimation.get()) door->enabled(true);
    if (Constant::Selected_Level <= 5) {
        for (const auto& e : carsWave2) Show(e, true);
    } else {
        if (EnemyWaves == 2)
            for (const auto& e : carsWave2) Show(e, true);
        if (EnemyWaves == 1)
            for (const auto& e : carsWave3) Show(e, true);
    }
}
