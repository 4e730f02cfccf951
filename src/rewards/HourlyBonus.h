#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/services/DateTime.h"
#include "platform/services/TimeSpan.h"
#include "platform/ui/Sprite.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace Kestrel {

// The hourly bonus's clock and the countdown on the menu's bonus button. One lives for the
// whole run on its own persistent object; later copies remove themselves.
class HourlyBonus : public engine::Component {
public:
    static inline engine::Handle<HourlyBonus> instance;

    bool isNotFirstTime = false;
    float timespent = 0.f;
    // Universal time of the last refresh.
    engine::DateTime currentDate;
    engine::TimeSpan bonusTimeDifference;
    engine::TimeSpan bonusTime;
    std::string nextBonusTimer;

    // The menu's button, set by the menu each time it is built; empty while it is not loaded.
    engine::Handle<engine::Text> hourlyBonusTimer;
    engine::Handle<engine::Image> hourlyBonusImageComponent;
    engine::Sprite hourlyBonusAvailable, hourlyBonusUnAvailable;
    engine::Vector4 availableColor{1.f}, unavailableColor{1.f};

    static constexpr const char* kCollectText = "COLLECT BONUS";
    static constexpr std::int64_t kWaitHours = 1;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    void GetTheTimeDifference();
    // Seconds until the bonus is due (0 or less: due); 0 before the first claim. Never more
    // than an hour.
    double RemainingTime() const;
    // "hh:mm:ss" of a span's components.
    static std::string Clock(engine::TimeSpan span);

private:
    void ShowOnButton(bool due);
};

}  // namespace Kestrel
