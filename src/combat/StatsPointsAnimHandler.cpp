/*
 * Counts a label up in a routine, plays the closing animations and switches the object off.
 * OnEnable and Replay both lead to CountUp, and running_ holds the routine so that a restart
 * replaces it.
 */
#include "combat/StatsPointsAnimHandler.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Text.h"

using namespace engine;

void StatsPointsAnimHandler::OnEnable() { Replay(); }

void StatsPointsAnimHandler::Replay() {
    // Without this stop, two routines would advance the same `count` together.
    if (running_) StopRoutine(running_);
    running_ = StartRoutine(CountUp(), "StatsPointsCountUp");
}

Routine StatsPointsAnimHandler::CountUp() {
    count = 0;
    NewPoints = MyPoints ? MyPoints->text() : std::string();
    if (PointsText) PointsText->text("");
    co_await WaitSeconds(1.f);
    count = 0;
    // A total of 30 shows 0, 10, 20, 30; a total of 25 ends on 20, as 30 is past it.
    while (TotalPoints >= count) {
        if (PointsText) PointsText->text(std::to_string(count));
        co_await NextFrame{};
        count += 10;
    }
    co_await WaitSeconds(1.f);
    if (auto* own = GetComponent<Animation>()) {
        own->enabled(true);
        own->Play();
    }
    co_await WaitRealSeconds(2.5f);
    if (downAnim) downAnim->Play("air time anim");
    co_await WaitRealSeconds(0.5f);
    // The panel closes here, so the next stunt of its kind opens it again.
    running_ = {};
    gameObject().SetActive(false);
}
