/*
 * Turns a fixed table of trucks into the TruckLook list the showroom uses, in table order. Each
 * row holds what sets a truck apart; the cab size and wheelbase are worked out from it, and the
 * trim colour and wheel width keep TruckLook's defaults.
 */
#include "garage/TruckLooks.h"

#include <array>

using engine::Vector3;
using engine::Vector4;

std::vector<TruckLook> TruckLooks::Catalogue() {
    // Until the shared catalogue is in, the garage's own fifteen: every one a different
    // colour and build, so stepping through them reads as different trucks.
    struct Row {
        const char* name;
        Vector4 body;
        Vector3 size;
        float cab, wheel, track;
        bool rollBar, flatBed;
    };
    // The count must match the rows: one too many does not compile, while one too few leaves a
    // zeroed row whose null name must not be assigned to a std::string.
    static const std::array<Row, 15> rows = {{
        {"Rookie", {0.9f, 0.45f, 0.08f, 1.f}, {2.2f, 0.7f, 4.2f}, 0.2f, 0.85f, 1.35f, false, false},
        {"Bulldog", {0.15f, 0.4f, 0.8f, 1.f}, {2.4f, 0.8f, 4.0f}, 0.1f, 0.9f, 1.45f, false, false},
        {"Scorpion", {0.85f, 0.12f, 0.1f, 1.f}, {2.1f, 0.6f, 4.6f}, -0.3f, 0.8f, 1.3f, true, false},
        {"Lime Rider", {0.45f, 0.78f, 0.18f, 1.f}, {2.2f, 0.75f, 4.4f}, 0.4f, 0.95f, 1.4f, false, true},
        {"Nightshade", {0.25f, 0.12f, 0.4f, 1.f}, {2.3f, 0.65f, 4.3f}, 0.f, 0.9f, 1.42f, true, false},
        {"Sunburst", {0.98f, 0.8f, 0.1f, 1.f}, {2.2f, 0.8f, 3.9f}, 0.25f, 1.0f, 1.45f, false, false},
        {"Glacier", {0.6f, 0.85f, 0.95f, 1.f}, {2.4f, 0.7f, 4.5f}, 0.5f, 0.9f, 1.5f, false, true},
        {"Ironhide", {0.45f, 0.47f, 0.5f, 1.f}, {2.5f, 0.9f, 4.4f}, 0.f, 1.05f, 1.55f, true, false},
        {"Flamingo", {0.95f, 0.45f, 0.65f, 1.f}, {2.0f, 0.6f, 4.0f}, 0.3f, 0.8f, 1.3f, false, false},
        {"Mamba", {0.1f, 0.55f, 0.35f, 1.f}, {2.1f, 0.55f, 4.8f}, -0.5f, 0.85f, 1.35f, true, false},
        {"Copperhead", {0.72f, 0.4f, 0.2f, 1.f}, {2.3f, 0.75f, 4.2f}, 0.35f, 0.95f, 1.45f, false, true},
        {"Thunder", {0.08f, 0.1f, 0.25f, 1.f}, {2.5f, 0.85f, 4.6f}, 0.1f, 1.1f, 1.6f, true, false},
        {"Blizzard", {0.93f, 0.93f, 0.95f, 1.f}, {2.3f, 0.7f, 4.1f}, 0.2f, 1.0f, 1.5f, false, false},
        {"Venom", {0.6f, 0.9f, 0.1f, 1.f}, {2.2f, 0.6f, 4.7f}, -0.4f, 1.0f, 1.45f, true, false},
        {"Titan", {0.55f, 0.08f, 0.12f, 1.f}, {2.6f, 0.95f, 4.8f}, 0.3f, 1.15f, 1.65f, true, true},
    }};
    std::vector<TruckLook> out;
    for (const Row& r : rows) {
        TruckLook look;
        look.name = r.name;
        look.bodyColor = r.body;
        look.bodySize = r.size;
        // The cab is narrower than the body and slightly taller, and shorter in length when there
        // is a flat bed behind it. Rookie's 2.2 by 0.7 body gives a cab of 1.9 by 0.75 by 1.9.
        look.cabSize = {r.size.x - 0.3f, r.size.y + 0.05f, r.flatBed ? 1.6f : 1.9f};
        look.cabOffset = r.cab;
        look.wheelRadius = r.wheel;
        look.track = r.track;
        // This is half the distance between the axles: a 4.2 long body gives 1.344, so they sit
        // 2.688 apart.
        look.wheelbase = r.size.z * 0.32f;
        look.rollBar = r.rollBar;
        look.flatBed = r.flatBed;
        out.push_back(look);
    }
    return out;
}
