#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"
#include "platform/core/Routine.h"

namespace engine {
class Text;
}  // namespace engine

// The run's screen as the level's own parts see it: where a wreck, a finish, a pickup or a
// stunt reports what happened, and the few designer pieces they switch. The gameplay HUD
// implements it; the level's parts never see the HUD itself.
class RunHud : public engine::Component {
public:
    // The running screen's HUD, or empty between screens.
    static inline engine::Handle<RunHud> current;

    engine::Handle<engine::GameObject> boostEffectImage;
    engine::Prefab boomExplosionEffect;
    std::vector<engine::Handle<engine::GameObject>> FreeStyleStats;  // flip, air time, jump, destruction
    engine::Handle<engine::Text> AirTimeText;
    engine::Handle<engine::Text> PointsText;
    std::vector<engine::Handle<engine::GameObject>> stuntAnimCam;
    engine::Handle<engine::GameObject> followCamera;
    // The objective has been read and the run is on.
    bool isCloseObjective = false;

    // Why a run was lost, as the failure dialog tells the player.
    enum class FailReason { Wrecked, RivalFinishedFirst, FellIntoPit };

    virtual void UpdateHealth(float health) = 0;
    virtual void ShowLevelCompleteDialog() = 0;
    virtual void ShowFailedDialog(FailReason why) = 0;
    // A loss the reporter does not explain further: the truck was wrecked.
    void ShowFailedDialog() { ShowFailedDialog(FailReason::Wrecked); }
    virtual engine::Routine Hit_Points() = 0;
    virtual void showCarDestructionStats(int points) = 0;
    virtual void ShowAirTime() = 0;
    virtual void DisableAirTime() = 0;
    virtual void showflipStats() = 0;
    virtual void showLongJumpStats() = 0;
};
