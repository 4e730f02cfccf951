#pragma once

#include "data/LevelData.h"
#include "data/TruckCatalogue.h"
#include "platform/core/GameObject.h"

// What a truck needs to fight: health, dents, smoke, fire and shield effects, the pickups
// it reacts to. Called on every truck a gameplay screen spawns.
class TruckCombat {
public:
    static void EquipPlayer(engine::GameObject& truck, const TruckEntry& entry);
    static void EquipOpponent(engine::GameObject& truck, const TruckEntry& entry, const LevelData::Opponent& opponent);

    // Push of a boost pad, in newtons per kilogram of truck.
    static constexpr float kBoostPerKg = 30.f;
};
