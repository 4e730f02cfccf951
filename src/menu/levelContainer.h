#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace engine {
class ScrollRect;
}

// One mode's level grid: scrolls to the player's current level when shown and re-runs the
// buttons' reveal after a level was granted. Its first ten children are the buttons.
class levelContainer : public engine::Component {
public:
    engine::Handle<engine::ScrollRect> scroller;

    static constexpr int kButtons = 10;

    void OnEnable() override;
    void RefreshLevelIntractability();
    void RefreshLevelIntractabilityDeadly();
    void RefreshLevelIntractabilityDeathRace();
    void RefreshLevelIntractabilityStuntRace();
    // The display steps and the reveal again on every button, whatever its mode, so a granted
    // level shows its border at once.
    void Redraw();

private:
    template <class Button>
    void Refresh();
};
