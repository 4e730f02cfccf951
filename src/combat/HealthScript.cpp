#include "combat/HealthScript.h"

void HealthScript::Damage(float damage, bool) { currentHealth -= damage; }

void HealthScript::reSpawnPlayerCar() { currentHealth = startingHealth * 0.5f; }

void HealthScript::OnBackCamera() {}
