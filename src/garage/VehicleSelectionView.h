#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace engine {
class GameObject;
}
class CarSelectionScript;

// The garage opened from the title screen rather than after choosing a level: the same
// showroom to browse, buy and paint in, without a level to start or a truck to try.
// Lives on the menu's VehicleSelection object, which the menu shows and hides.
class VehicleSelectionView : public engine::Component {
public:
    engine::Handle<CarSelectionScript> garage;
    engine::Handle<engine::GameObject> CarSelectionStuff, carSelectionCanvas, Garage;

    void OnEnable() override;
    void OnDisable() override;
};
