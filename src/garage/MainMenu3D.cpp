/*
 * Takes a self-driving truck out of action and moves the main camera's follow script on with
 * switchTarget. This happens at once in Start when Constant::Isnext is set, and otherwise three
 * seconds after the first collision.
 */
#include "garage/MainMenu3D.h"

#include "garage/SmoothFollowMainMenu.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/ui/Animation.h"
#include "platform/vehicle/VehicleController.h"
#include "progress/Constant.h"

using namespace engine;

void MainMenu3D::Start() {
    Menu = GameObject::FindWithTag("Menu");
    if (!Constant::Isnext) return;
    StopDriving();
    SwitchCamera();
    if (AnotherCar) AnotherCar->SetActive(false);
    if (Menu)
        if (auto* animation = Menu->GetComponentInChildren<Animation>(true)) animation->enabled(true);
}

void MainMenu3D::OnCollisionEnter(const Collision&) {
    // Later contacts stop here, so a tumbling truck doesn't queue a camera switch for each hit.
    if (isCollision) return;
    isCollision = true;
    StopDriving();
    StartRoutine(SwitchLater(), "MainMenu3D.SwitchLater");
}

void MainMenu3D::StopDriving() {
    if (Component* driving = selfDriving.get()) driving->enabled(false);
    // Nobody drives it any more, so nobody keeps the gas down either.
    if (auto* vehicle = GetComponent<VehicleController>()) {
        vehicle->gasInput(0.f);
        // Full brake brings the truck to rest instead of letting it roll on.
        vehicle->brakeInput(1.f);
    }
    if (AudioSource* sound = engineSound.get()) sound->pitch(kIdlePitch);
}

void MainMenu3D::SwitchCamera() {
    if (Camera* camera = Camera::main())
        if (auto* follow = camera->GetComponent<SmoothFollowMainMenu>()) follow->switchTarget();
}

Routine MainMenu3D::SwitchLater() {
    // The truck stops at once, but the camera stays on the crash for three seconds.
    co_await WaitSeconds(3.f);
    SwitchCamera();
}
