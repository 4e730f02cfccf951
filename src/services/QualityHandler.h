#pragma once

#include <functional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"

// Picks the graphics tier from the device's memory when a gameplay scene is created and
// applies it to the scene's lights and cameras; publishes whether the device is low-end.
class QualityHandler : public engine::Component {
public:
    int deviceMem = 0;
    std::vector<engine::Handle<engine::Light>> lights;
    std::vector<engine::Handle<engine::Camera>> cameras;
    // Extra point lights; empty when the scene has none.
    std::vector<engine::Handle<engine::GameObject>> Pointlights;
    static inline bool isLowEndDevice = false;

    // The current mode number and the HUD's three start cut-scene rigs (death race).
    // The gameplay screens point these at Constant.modeID and GamePlayHud::Current()->startCam.
    static inline std::function<int()> modeSource;
    static inline std::function<std::vector<engine::GameObject*>()> startCamSource;

    static constexpr int kDeathRaceMode = 2;

    void Awake() override;
    void callMethod();

private:
    void TakeStartCameras();
};
