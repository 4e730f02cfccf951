#include "levelplay/ControlsHint.h"

#include <algorithm>

#include "levelplay/GamePlayHud.h"
#include "levelplay/LevelLoader.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/services/PrefStore.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/vehicle/VehicleController.h"
#include "progress/Constant.h"
#include "run/TimeScaleControl.h"

using namespace engine;

void ControlsHint::Start() {
    if (PrefStore::Instance().GetInt(Constant::ControlsHintSeen, 0) != 0) gameObject().SetActive(false);
}

void ControlsHint::Update() {
    // Under the pause dialog or the result the hint would be a second overlay: it steps aside
    // while paused, and goes with the run's end.
    const GamePlayHud* hud = GamePlayHud::Current();
    if (hud && hud->outcome() != GamePlayHud::Outcome::None) {
        gameObject().SetActive(false);
        return;
    }
    CanvasGroup* g = group.get();
    if (TimeScaleControl::paused()) {
        if (g) g->alpha(0.f);
        return;
    }
    const GameObject* car = LevelLoader::Player();
    const auto* vc = car ? car->GetComponent<VehicleController>() : nullptr;
    if (fade_ <= 0.f) {
        if (g) g->alpha(1.f);
        if (vc && vc->speed() > kDrivingKmh) driven_ += Time::deltaTime();
        if (driven_ < kDrivenSeconds) return;
        // Seen for good once it starts to go: a quit half-way through the fade counts.
        PrefStore::Instance().SetInt(Constant::ControlsHintSeen, 1);
    }
    fade_ += Time::unscaledDeltaTime();
    if (g) g->alpha(std::max(0.f, 1.f - fade_ / kFadeSeconds));
    if (fade_ >= kFadeSeconds) gameObject().SetActive(false);
}
