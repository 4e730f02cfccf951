#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace engine {
class Collider;
class Transform;
}  // namespace engine

// A pulling volume: a truck ("Truck") entering it is turned towards the target and moved a
// step towards it.
class chasePlayer : public engine::Component {
public:
    engine::Handle<engine::Transform> target;  // set by the level; else the run stage's object
    int MoveSpeed = 4;

    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;

private:
    engine::Handle<engine::Transform> player;
};
