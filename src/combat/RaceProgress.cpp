/*
 * Ranks the trucks of a race by check lines passed in order, then by distance to the next one.
 * Reports enter through Crossed, which alone raises a count; Passed reads the counts, NextPoint
 * turns one into a place to drive to, and Ahead compares two trucks for Position. The player's
 * count is kept apart from the rivals', whose entries appear with their first report.
 */
#include "combat/RaceProgress.h"

#include <string>

#include "combat/HealthScript.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "run/RunStage.h"

using namespace engine;

namespace {
// Either test is enough, so a truck tagged Player shares the player's count even when RunStage
// holds another object.
bool IsPlayer(const GameObject& truck) { return &truck == RunStage::Player() || truck.CompareTag("Player"); }
}  // namespace

void RaceProgress::Awake() { current_ = Handle<RaceProgress>(this); }

void RaceProgress::OnDestroy() {
    // Clears only its own registration; an instance that has woken since stays current.
    if (current_.get() == this) current_ = {};
}

int* RaceProgress::CountOf(const GameObject& truck) {
    if (IsPlayer(truck)) return &player_;
    for (Count& c : rivalCounts_)
        if (c.truck.get() == &truck) return &c.passed;
    // The pointer leads into rivalCounts_, and a later emplace_back may move the entries, so use
    // it at once and never store it.
    for (const Handle<GameObject>& rival : rivals)
        if (rival.get() == &truck) return &rivalCounts_.emplace_back(Count{rival, 0}).passed;
    return nullptr;
}

int RaceProgress::Passed(const GameObject& truck) const {
    if (IsPlayer(truck)) return player_;
    for (const Count& c : rivalCounts_)
        if (c.truck.get() == &truck) return c.passed;
    return 0;
}

void RaceProgress::Crossed(const GameObject& truck, int index) {
    int* passed = CountOf(truck);
    if (!passed) return;
    // With 2 lines passed only index 2 counts; crossing 1 again or jumping to 3 changes nothing.
    if (index != *passed) {
        Log::Debug("Check line " + std::to_string(index) + " crossed by " + truck.name() + " out of order (next is " +
                   std::to_string(*passed) + "); not counted");
        return;
    }
    ++*passed;
}

std::optional<Vector3> RaceProgress::NextPoint(const GameObject& truck) const {
    const int passed = Passed(truck);
    // With 3 lines, counts 0 to 2 pick lines[0] to lines[2], and 3 picks the finish.
    const GameObject* next = passed < lineCount() ? lines[static_cast<size_t>(passed)].get() : finish.get();
    if (!next) return std::nullopt;
    return next->transform().position();
}

float RaceProgress::DistanceToNext(const GameObject& truck) const {
    const std::optional<Vector3> next = NextPoint(truck);
    if (!next) return 0.f;
    Vector3 d = *next - truck.transform().position();
    d.y = 0.f;
    return glm::length(d);
}

bool RaceProgress::Ahead(const GameObject& a, const GameObject& b) const {
    const int pa = Passed(a), pb = Passed(b);
    if (pa != pb) return pa > pb;
    // Equal counts mean the same next point, so the distances compare fairly; with no point both
    // are 0 and neither truck is ahead.
    return DistanceToNext(a) < DistanceToNext(b);
}

std::vector<const GameObject*> RaceProgress::Racers() const {
    std::vector<const GameObject*> out;
    if (const GameObject* player = RunStage::Player()) out.push_back(player);
    for (const Handle<GameObject>& rival : rivals)
        if (rival) {
            // A rival waiting on the grid races; a wreck does not.
            const HealthScript* health = rival->GetComponent<HealthScript>();
            if (!health || !health->wrecked()) out.push_back(rival.get());
        }
    return out;
}

int RaceProgress::RacerCount() const { return static_cast<int>(Racers().size()); }

int RaceProgress::Position(const GameObject& truck) const {
    int position = 1;
    for (const GameObject* other : Racers())
        if (other != &truck && Ahead(*other, truck)) ++position;
    return position;
}
