#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Routine.h"

namespace engine {
class AudioSource;
class GameObject;
}  // namespace engine

// On the truck that drives by itself behind the main menu: after its first collision (or at
// once when the player is going on to the next level) it stops driving and the backdrop
// camera moves on to a fixed target.
class MainMenu3D : public engine::Component {
public:
    engine::Handle<engine::GameObject> AnotherCar;
    engine::Handle<engine::GameObject> Menu;
    bool isCollision = false;
    // The truck's self-driving and its engine hum (scene data).
    engine::Handle<engine::Component> selfDriving;
    engine::Handle<engine::AudioSource> engineSound;

    static constexpr float kIdlePitch = 0.35f;

    void Start() override;
    void OnCollisionEnter(const engine::Collision& collision) override;

private:
    void StopDriving();
    void SwitchCamera();
    engine::Routine SwitchLater();
};
