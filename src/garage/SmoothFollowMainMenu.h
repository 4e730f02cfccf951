#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace engine {
class Transform;
}

// The menu's backdrop camera: follows one of several targets from behind and above,
// switching to the next every few seconds.
class SmoothFollowMainMenu : public engine::Component {
public:
    std::vector<engine::Handle<engine::Transform>> target;
    engine::Handle<engine::Transform> extraTarget;
    float distance = 20.f;
    float height = 12.f;
    float heightDamping = 2.f;
    float rotationDamping = 3.f;
    float targetSwitchTime = 5.f;
    int targetIndex = 0;
    float switchTime = 0.f;

    void Update() override;
    void LateUpdate() override;
    void switchTarget();
};
