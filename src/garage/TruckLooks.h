#pragma once

#include <string>
#include <vector>

#include "platform/core/MathTypes.h"

// How one truck of the catalogue looks in the showroom.
struct TruckLook {
    std::string name;
    engine::Vector4 bodyColor{1.f};
    engine::Vector4 trimColor{0.1f, 0.1f, 0.11f, 1.f};
    // Body box (width, height, length) and cab box, in metres.
    engine::Vector3 bodySize{2.2f, 0.7f, 4.2f};
    engine::Vector3 cabSize{1.9f, 0.75f, 1.9f};
    // Cab position along the body: negative towards the back.
    float cabOffset = 0.2f;
    float wheelRadius = 0.85f;
    float wheelWidth = 0.7f;
    // Half the distance between the left and right wheels, and between the axles.
    float track = 1.35f;
    float wheelbase = 1.3f;
    bool rollBar = false;
    bool flatBed = false;
};

// The trucks the showroom shows, in catalogue order. The one place the garage reads truck
// looks from, so switching the source (the shared truck catalogue) changes only this.
class TruckLooks {
public:
    static std::vector<TruckLook> Catalogue();
};
