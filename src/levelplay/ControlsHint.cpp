#include "levelplay/ControlsHint.h"

#include <algorithm>

#include "levelplay/LevelLoader.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/services/PrefStore.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/vehicle/VehicleController.h"
#include "progress/Constant.h"

using namespace engine;

void ControlsHint::Start() {
    if (PrefStore::Instance().GetInt(Constant::ControlsHintSeen, 0) != 0) gameObject().SetActive(false);
}

void ControlsHint::Update() {
    const GameObject* car = LevelLoader::Player();
    const auto* vc = car ? car->GetComponent<VehicleController>() : nullptr;
    if (fade_ <= 0.f) {
        if (vc && vc->speed() > kDrivingKmh) driven_ += Time::deltaTime();
        if (driven_ < kDrivenSeconds) return;
        // Seen for good once it starts to go: a quit half-way through the fade counts.
        PrefStore::Instance().SetInt(Constant::ControlsHintSeen, 1);
    }
    fade_ += Time::unscaledDeltaTime();
    if (CanvasGroup* g = group.get()) g->alpha(std::max(0.f, 1.f - fade_ / kFadeSeconds));
    if (fade_ >= kFadeSeconds) gameObject().SetActive(false);
}
