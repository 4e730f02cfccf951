#pragma once

// Plays one shipped level on its real gameplay screen, headless, with the built-in driver
// (or idle: nobody presses anything but PLAY), a replay or a recorder, frame by fixed frame
// as the headless game does, until the run has its outcome or a game-time limit.

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "content/GameCommandLine.h"
#include "content/GamePlayScene.h"
#include "content/LoadingScene.h"
#include "driver/Autopilot.h"
#include "levelplay/GamePlayHud.h"
#include "levelplay/LevelLoader.h"
#include "platform/app/App.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/services/PrefStore.h"
#include "progress/Constant.h"
#include "run/TimeScaleControl.h"

namespace level_runner {

struct Result {
    GamePlayHud::Outcome outcome = GamePlayHud::Outcome::None;
    float gameSeconds = 0.f;  // from PLAY to the outcome (or to the limit)
    double wallMs = 0.0;
    std::int64_t frames = 0;
    std::vector<engine::Vector3> trucks;  // the player's, then every opponent's, at the end
    float lowestTruckY = 0.f;             // the lowest any truck came, at any frame
    float points = 0.f;                   // free style's score at the end
};

// Deeper than any pit a level digs: a truck below this has left the world.
constexpr float kBelowTheWorld = -15.f;

inline const char* Name(GamePlayHud::Outcome o) {
    return o == GamePlayHud::Outcome::Won ? "won" : o == GamePlayHud::Outcome::Lost ? "lost" : "time-out";
}

struct Run {
    int mode = 0;
    int level = 1;
    bool idle = false;
    float limitSeconds = 240.f;
    // Frames to keep going after the outcome (a replay test compares a little past it).
    int framesAfter = 0;
    // Stop at exactly this many frames instead (a replay runs as long as its recording).
    std::int64_t exactFrames = -1;
    GameOptions options;  // autoplay, record, replay
    std::uint32_t seed = 1;
};

inline std::vector<engine::Vector3> TruckPositions() {
    std::vector<engine::Vector3> out;
    if (engine::GameObject* car = LevelLoader::Player()) out.push_back(car->transform().position());
    for (engine::GameObject* e : engine::GameObject::FindGameObjectsWithTag("Enemy"))
        out.push_back(e->transform().position());
    return out;
}

inline Result Play(Run run) {
    auto previous = engine::PrefStore::Install(engine::PrefStore::OpenInMemory());
    Result result;
    const auto wallStart = std::chrono::steady_clock::now();
    {
        engine::Engine engine;
        // Nobody sees these frames, as in `--headless`.
        engine.framesDrawn = false;
        Constant::ResetRunState();
        TimeScaleControl::Reset();
        GamePlayScene::Register();
        engine::SceneManager::RegisterScene(Constant::LoadingScreen, [](engine::Scene&) {});
        engine::SceneManager::RegisterScene(Constant::HomeScreen, [](engine::Scene&) {});
        run.options.mode = run.mode;
        run.options.level = run.level;
        GameCommandLine::Apply(run.options);
        engine::Random::InitState(run.seed);
        // Opened and then ticked by fixed frames, exactly as the headless game does, so a run
        // here is the run `--headless --autoplay` shows.
        engine::SceneManager::LoadScene(Constant::SceneOfMode(run.mode));
        if (auto* pilot = engine::GameObject::FindObjectOfType<Autopilot>()) pilot->idle = run.idle;
        const double start = engine::Time::timeAsDouble();
        int after = -1;
        for (;;) {
            engine.Tick(engine::App::kFixedFrameSeconds);
            ++result.frames;
            for (const engine::Vector3& p : TruckPositions()) result.lowestTruckY = std::min(result.lowestTruckY, p.y);
            GamePlayHud* hud = GamePlayHud::Current();
            if (run.exactFrames >= 0) {
                if (result.frames >= run.exactFrames) break;
                continue;
            }
            if (hud && hud->outcome() != GamePlayHud::Outcome::None && after < 0) after = run.framesAfter;
            if (after >= 0 && after-- == 0) break;
            const double played =
                hud && hud->isCloseObjective ? engine::Time::timeAsDouble() - hud->gameStartTime : 0.0;
            if (played >= run.limitSeconds || engine::Time::timeAsDouble() - start > run.limitSeconds + 60.0) break;
        }
        if (GamePlayHud* hud = GamePlayHud::Current()) {
            result.outcome = hud->outcome();
            result.points = hud->TotalPoints;
            result.gameSeconds =
                hud->isCloseObjective ? static_cast<float>(engine::Time::timeAsDouble() - hud->gameStartTime) : 0.f;
        }
        result.trucks = TruckPositions();
        GameCommandLine::Apply(GameOptions{});
    }
    result.wallMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wallStart).count();
    Constant::ResetRunState();
    TimeScaleControl::Reset();
    engine::PrefStore::Install(std::move(previous));
    return result;
}

}  // namespace level_runner
