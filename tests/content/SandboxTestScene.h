/*
 * Builds the sandbox scene without a window and gives tests short ways to reach its parts. The
 * constructor resets input, sets the screen size, then registers and loads the scene; no frame is
 * ticked until a test calls Run. The accessors search the live scene on each call instead of
 * keeping pointers, so they need the scene to be loaded and the fixture alive.
 */
#pragma once

#include <gtest/gtest.h>

#include "audio/SoundManager_Script.h"
#include "combat/RadarSystem.h"
#include "content/DriveButton.h"
#include "content/SandboxHud.h"
#include "content/SandboxScene.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/LogCapture.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/services/Device.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UISystem.h"
#include "platform/vehicle/DrivingControls.h"
#include "platform/vehicle/VehicleController.h"

// The sandbox screen built headless (on a 1280 x 720 screen unless told), driven by
// hand-ticked frames.
struct SandboxTestScene {
    // Declared before the engine, so it is constructed first and destroyed last, and is in place
    // while the engine starts and shuts down.
    engine::LogCapture log{engine::LogLevel::Info};
    engine::Engine engine;

    explicit SandboxTestScene(int width = 1280, int height = 720) {
        engine::Input::Reset();
        // The device and the UI system get the same size, and both get it before the scene loads.
        engine::Device::SetScreen(width, height, 96.f);
        engine.System<engine::UISystem>().screenSize({static_cast<float>(width), static_cast<float>(height)});
        engine.RegisterScene(SandboxScene::kName, &SandboxScene::Build);
        engine.LoadScene(SandboxScene::kName);
    }
    ~SandboxTestScene() { engine::Input::Reset(); }

    static constexpr float kFrame = 1.f / 60.f;
    void Run(float seconds) {
        // Adding 0.5 rounds to the nearest frame, so a quotient of 29.999 still runs 30 ticks.
        // Less than half a frame runs none.
        for (int i = 0, n = static_cast<int>(seconds / kFrame + 0.5f); i < n; ++i) engine.Tick(kFrame);
    }

    engine::GameObject& player() {
        engine::GameObject* go = engine::GameObject::FindWithTag(SandboxScene::kPlayerTag);
        EXPECT_NE(go, nullptr);
        return *go;
    }
    engine::VehicleController& truck() { return *player().GetComponent<engine::VehicleController>(); }
    engine::DrivingControls& controls() { return *engine::GameObject::FindObjectOfType<engine::DrivingControls>(); }
    SandboxHud& hud() { return *engine::GameObject::FindObjectOfType<SandboxHud>(); }
    SoundManager_Script& sound() { return *SoundManager_Script::_instance.get(); }
    engine::AudioSource& channel(int index) { return *sound().GetChannel(index); }

    // The centre of a widget in screen pixels, where a finger would press it.
    static engine::Vector2 Centre(const engine::GameObject& widget) {
        const engine::Vector4 r = widget.GetComponent<engine::RectTransform>()->screenRect();
        // The rectangle holds x, y, width and height in that order: {100, 40, 60, 20} has its
        // centre at (130, 50).
        return {r.x + r.z * 0.5f, r.y + r.w * 0.5f};
    }
};
