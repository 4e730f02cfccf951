/*
 * Reports a truck to the race once it has crossed the line forwards. OnTriggerEnter notes trucks
 * that enter from behind, and Through settles each on a later stay or exit.
 */
#include "combat/CheckLine.h"

#include <algorithm>

#include "combat/LevelFailTrigger.h"
#include "combat/RaceProgress.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"

using namespace engine;

namespace {
bool IsTruck(const GameObject& go) { return go.CompareTag("Player") || go.CompareTag("Enemy"); }
}  // namespace

bool CheckLine::IsAhead(const GameObject& truck) const {
    // In the line's own space; a truck exactly on it is not yet ahead.
    return transform().InverseTransformPoint(truck.transform().position()).z > 0.f;
}

void CheckLine::OnTriggerEnter(Collider& other) {
    GameObject* who = LevelFailTrigger::Entrant(other);
    // Drops vanished trucks and this one's old entry, so each entry is judged afresh without
    // duplicates.
    std::erase_if(fromBehind_, [&](const Handle<GameObject>& t) { return !t || t.get() == who; });
    if (IsTruck(*who) && !IsAhead(*who)) fromBehind_.emplace_back(who);
}

void CheckLine::OnTriggerStay(Collider& other) { Through(*LevelFailTrigger::Entrant(other), false); }

void CheckLine::OnTriggerExit(Collider& other) { Through(*LevelFailTrigger::Entrant(other), true); }

void CheckLine::Through(GameObject& truck, bool leaving) {
    const auto it = std::find_if(fromBehind_.begin(), fromBehind_.end(),
                                 [&](const Handle<GameObject>& t) { return t.get() == &truck; });
    if (it == fromBehind_.end()) return;
    const bool ahead = IsAhead(truck);
    if (!ahead && !leaving) return;
    // Forgotten before reporting, so further stays cannot count the pass again.
    fromBehind_.erase(it);
    if (ahead)
        if (RaceProgress* race = progress.get()) race->Crossed(truck, index);
}
