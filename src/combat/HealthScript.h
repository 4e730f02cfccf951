#pragma once

#include "platform/core/Component.h"

// A truck's health. Damage is the one way to hurt a truck.
class HealthScript : public engine::Component {
public:
    float startingHealth = 100.f;
    float currentHealth = 100.f;

    void Damage(float damage, bool isProbeDamage);
    // Revives the player's truck at half health, upright and lifted.
    void reSpawnPlayerCar();
    void OnBackCamera();
};
