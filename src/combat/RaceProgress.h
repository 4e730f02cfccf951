#pragma once

#include <optional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"
#include "platform/core/MathTypes.h"

// How far each truck of a race has got along the course: the check lines it has passed, in
// order, and where it goes next. The finish counts for a truck only once it has passed them
// all; the HUD's race read-out asks it for the player's position and the way on.
//
// The player is whoever RunStage holds now (a replaced truck keeps the player's progress);
// the rivals are the opponents the level placed.
class RaceProgress : public engine::Component {
public:
    // The running level's race, or empty (no race, or between screens).
    static RaceProgress* Current() { return current_.get(); }

    // Set by the level: the check lines in race order (each carries a CheckLine), the finish
    // volume, and the opponents who race.
    std::vector<engine::Handle<engine::GameObject>> lines;
    engine::Handle<engine::GameObject> finish;
    std::vector<engine::Handle<engine::GameObject>> rivals;

    int lineCount() const { return static_cast<int>(lines.size()); }
    // Check lines the truck has passed in order; 0 for a truck that is not racing.
    int Passed(const engine::GameObject& truck) const;
    bool AllPassed(const engine::GameObject& truck) const { return Passed(truck) >= lineCount(); }
    // The middle of the truck's next check line, or of the finish once it has passed them all.
    std::optional<engine::Vector3> NextPoint(const engine::GameObject& truck) const;
    // Metres on the ground from the truck to NextPoint (0 when there is none).
    float DistanceToNext(const engine::GameObject& truck) const;
    // 1 for the leader: 1 + the racers with more check lines passed, or as many and nearer
    // their next.
    int Position(const engine::GameObject& truck) const;
    // The player and every rival not wrecked.
    int RacerCount() const;

    // A check line's report: the truck went through line `index` the way it faces. It counts
    // only as the truck's next line; any other is logged and ignored.
    void Crossed(const engine::GameObject& truck, int index);

    void Awake() override;
    void OnDestroy() override;

private:
    struct Count {
        engine::Handle<engine::GameObject> truck;
        int passed = 0;
    };
    int* CountOf(const engine::GameObject& truck);
    bool Ahead(const engine::GameObject& a, const engine::GameObject& b) const;
    std::vector<const engine::GameObject*> Racers() const;

    int player_ = 0;
    std::vector<Count> rivalCounts_;
    static inline engine::Handle<RaceProgress> current_;
};
