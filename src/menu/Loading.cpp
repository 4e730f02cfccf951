/*
 * Opens the requested screen through an asynchronous load, after Destination has replaced unusable
 * names with the home screen.
 */
#include "menu/Loading.h"

#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/ui/Image.h"
#include "progress/Constant.h"

using namespace engine;

std::string Loading::Destination(const std::string& requested) {
    if (requested.empty()) {
        Log::Warning("Loading: no screen was named; opening the main menu");
        return Constant::HomeScreen;
    }
    // The loading screen itself is refused too, as it would only load itself again.
    if (requested == Constant::LoadingScreen || !SceneManager::HasScene(requested)) {
        Log::Error("Loading: there is no screen '" + requested + "' to open; opening the main menu");
        return Constant::HomeScreen;
    }
    return requested;
}

void Loading::Start() { StartRoutine(LoadingRoutine(Destination(Constant::CurrentScene)), "LoadingRoutine"); }

Routine Loading::LoadingRoutine(std::string levelName) {
    if (busy_) {
        Log::Info("Loading: a load is already under way");
        co_return;
    }
    std::shared_ptr<AsyncOperation> op = SceneManager::LoadSceneAsync(levelName);
    if (!op) {
        // The menu itself failed to load: nothing else can be opened; stay here with a line.
        Log::Error("Loading: '" + levelName + "' could not be loaded");
        co_return;
    }
    // Set only once a load exists; the guard below clears it however the routine ends, and a
    // refused second request returns before reaching either.
    busy_ = true;
    struct Clear {
        ~Clear() { busy_ = false; }
    } clear;
    while (!op->isDone()) {
        if (Image* bar = LoadingFiller.get()) {
            // The bar runs on time, not progress: at 0.2 per second an empty bar fills in five
            // seconds.
            bar->fillAmount(bar->fillAmount() + Time::deltaTime() * time);
            if (bar->fillAmount() >= 1.f) bar->gameObject().SetActive(false);
        }
        co_await NextFrame();
    }
}
