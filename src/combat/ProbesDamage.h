#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"
#include "platform/core/Routine.h"

namespace engine {
class Collider;
class Collision;
}  // namespace engine

// A breakable prop ("Drum" or "WoodBox"): hurts the truck that hits it (in free style it
// scores destruction points instead), then a drum explodes and goes, a box breaks apart.
class ProbesDamage : public engine::Component {
public:
    float damage = 5.f;
    engine::Handle<engine::GameObject> Explosion;
    bool isTrigger = false;

    static constexpr int kDestructionPoints = 10;

    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnTriggerEnter(engine::Collider& other) override;

    bool isCollision() const { return isCollision_; }
    bool scored() const { return scored_; }

private:
    // Destruction points in free style: a prop scores once, however often it is hit.
    void Score();
    void Explode();
    engine::Routine HideAfter(float seconds);
    engine::Routine Break();
    engine::Routine Debris();
    engine::Routine Rearm();

    bool isCollision_ = false;
    bool scored_ = false;
    bool hiding_ = false;
    bool broken_ = false;
};
