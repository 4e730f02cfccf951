/*
 * Maps the device's memory size to one row of graphics values and pushes that row onto the lights,
 * cameras and point-light objects the component holds. Awake stores the memory size first, because
 * callMethod reads it from the field. In death race it then replaces up to three cameras before
 * calling callMethod, so the replacements get the far clip distance too. Empty handles in the
 * lists are skipped.
 */
#include "services/QualityHandler.h"

#include <string>

#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/render/QualitySettings.h"
#include "platform/services/Device.h"
#include "progress/Constant.h"

using namespace engine;

namespace {

struct Tier {
    int level;
    LightShadows shadows;
    float farClip;
    bool pointLights;
    bool lowEnd;
};

// Both limits are inclusive: 2560 still gives level 1 and 2561 gives level 2. A size of zero or
// below falls into the lowest tier.
Tier TierFor(int memoryMb) {
    if (memoryMb <= 1536) return {0, LightShadows::None, 100.f, false, true};
    if (memoryMb <= 2560) return {1, LightShadows::Hard, 220.f, true, false};
    return {2, LightShadows::Hard, 400.f, true, false};
}

int CurrentMode() { return QualityHandler::modeSource ? QualityHandler::modeSource() : Constant::modeID; }

}  // namespace

void QualityHandler::Awake() {
    deviceMem = Device::systemMemorySize();
    if (CurrentMode() == kDeathRaceMode) TakeStartCameras();
    callMethod();
}

void QualityHandler::TakeStartCameras() {
    // The death-race start rigs replace slots 3, 4 and 5.
    if (cameras.size() < 6) {
        Log::Warning("QualityHandler: cameras has " + std::to_string(cameras.size()) +
                     " entries, a death-race level needs 6; adding the missing slots");
        cameras.resize(6);
    }
    // Without a source the list is empty, so the three slots keep what they hold and a warning is
    // logged for each. Rig 0 goes to slot 3, rig 2 to slot 5.
    const std::vector<GameObject*> rigs = startCamSource ? startCamSource() : std::vector<GameObject*>{};
    for (int i = 0; i < 3; ++i) {
        GameObject* rig = i < static_cast<int>(rigs.size()) ? rigs[static_cast<std::size_t>(i)] : nullptr;
        Transform* child = rig && rig->transform().childCount() > 0 ? rig->transform().GetChild(0) : nullptr;
        Camera* cam = child ? child->GetComponent<Camera>() : nullptr;
        if (!cam) {
            Log::Warning("QualityHandler: start camera rig " + std::to_string(i) +
                         " has no camera on its first child; slot " + std::to_string(i + 3) + " left as it was");
            continue;
        }
        cameras[static_cast<std::size_t>(i) + 3] = Handle<Camera>(cam);
    }
}

void QualityHandler::callMethod() {
    const Tier tier = TierFor(deviceMem);
    if (QualitySettings::GetQualityLevel() != tier.level) QualitySettings::SetQualityLevel(tier.level);
    for (auto& light : lights)
        if (light) light->shadows(tier.shadows);
    for (auto& camera : cameras)
        if (camera) camera->farClipPlane(tier.farClip);
    for (auto& object : Pointlights)
        if (object) object->SetActive(tier.pointLights);
    isLowEndDevice = tier.lowEnd;
}
