#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"

namespace engine {
class Collider;
}
class RaceProgress;

// One check line of a race: a trigger box across the course, facing the way the race runs
// (its local +Z). A truck passes it when it came in from behind and its middle gets ahead
// of the line while inside or as it leaves; backing through it, or coming in ahead and
// leaving behind, passes nothing.
class CheckLine : public engine::Component {
public:
    int index = 0;  // its place in the race's order, from 0
    engine::Handle<RaceProgress> progress;

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerStay(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

private:
    // A truck inside (or leaving) that came in from behind: passed once its middle is ahead.
    void Through(engine::GameObject& truck, bool leaving);
    // Whether the truck's middle is ahead of the line.
    bool IsAhead(const engine::GameObject& truck) const;
    // Trucks inside that came in from behind.
    std::vector<engine::Handle<engine::GameObject>> fromBehind_;
};
