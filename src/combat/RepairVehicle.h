#pragma once

#include "platform/core/Component.h"

namespace engine {
class Collider;
}

// The repair button: pressing it asks the player's truck to pull its dents out. As a
// pickup on the track (`pickup`), driving through it does the same, once.
class RepairVehicle : public engine::Component {
public:
    bool pickup = false;

    void ondownRepair();
    void OnUpRepair();
    void OnTriggerEnter(engine::Collider& other) override;
};
