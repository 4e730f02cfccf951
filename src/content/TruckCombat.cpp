#include "content/TruckCombat.h"

void TruckCombat::EquipPlayer(engine::GameObject&, const TruckEntry&) {}

void TruckCombat::EquipOpponent(engine::GameObject&, const TruckEntry&, const LevelData::Opponent&) {}
