/*
 * Scrolls a mode's level grid to the current level when it is shown, and passes refresh and redraw
 * calls on to the buttons among its first children.
 */
#include "menu/levelContainer.h"

#include "menu/DeadlyLevelButtonController.h"
#include "menu/DeathRaceLevelButtonController.h"
#include "menu/LevelButtonController.h"
#include "menu/StuntRaceLevelButtonController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/ScrollRect.h"
#include "progress/Constant.h"
#include "progress/GameMode.h"

using namespace engine;

void levelContainer::OnEnable() {
    if (!scroller) return;
    const int mode = Constant::modeID;
    // A mode outside 0 to StuntRace leaves the scroll position untouched.
    if (mode < 0 || mode > GameMode::StuntRace) return;
    // Level 5 gives 0.5; without the cast the division could lose the fraction.
    scroller->horizontalNormalizedPosition(static_cast<float>(Constant::CurrentLevelOf(mode)) / 10.f);
}

template <class Button>
void levelContainer::Refresh() {
    // Keeps GetChild in range when the grid has fewer than ten children. Children without this
    // button type are skipped.
    const int count = std::min(kButtons, transform().childCount());
    for (int i = 0; i < count; ++i)
        if (auto* button = transform().GetChild(i)->gameObject().GetComponent<Button>()) button->refreshLevel();
}

void levelContainer::RefreshLevelIntractability() { Refresh<LevelButtonController>(); }
void levelContainer::RefreshLevelIntractabilityDeadly() { Refresh<DeadlyLevelButtonController>(); }
void levelContainer::RefreshLevelIntractabilityDeathRace() { Refresh<DeathRaceLevelButtonController>(); }
void levelContainer::RefreshLevelIntractabilityStuntRace() { Refresh<StuntRaceLevelButtonController>(); }

// Looks for the base class, so one loop serves each mode's buttons; inactive or disabled ones are
// left out, unlike in Refresh.
void levelContainer::Redraw() {
    const int count = std::min(kButtons, transform().childCount());
    for (int i = 0; i < count; ++i)
        if (auto* button = transform().GetChild(i)->gameObject().GetComponent<LevelButtonBase>())
            if (button->isActiveAndEnabled()) button->Redraw();
}
