#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/services/DateTime.h"
#include "platform/services/TimeSpan.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace Kestrel {

// The lock overlay of a mode that opens on the wall clock: a day (mud race) or fifteen
// minutes (free style) after the first visit to the menu. Counts down once a second and,
// when the time is up, stores the opening, frees the button and announces it.
class DayUnlock : public engine::Component {
public:
    static inline engine::Handle<DayUnlock> instance;

    bool mudLock = true;
    engine::Handle<engine::Text> timerText;
    engine::Handle<engine::GameObject> MudUnlockDialog;
    std::string nextBonusTimer;
    float timespent = 0.f;
    engine::DateTime currentDate;
    engine::TimeSpan bonusTimeDifference;
    engine::TimeSpan bonusTime;

    static constexpr engine::TimeSpan kMudWait{1, 0, 0, 0};
    static constexpr engine::TimeSpan kFreeStyleWait{0, 0, 15, 0};

    void Awake() override;
    void OnDestroy() override;
    void Update() override;
    void GetTheTimeDifference();
    // "UNLOCKS IN\n" and the time left as hh:mm:ss (hours up to 24), with the days in front
    // when more than a day is left.
    static std::string CountdownText(engine::TimeSpan left);

private:
    engine::DateTime startUtc_;
};

}  // namespace Kestrel
