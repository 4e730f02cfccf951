/*
 * Decides a race at the finish volume. An entrant is first resolved to its truck and checked
 * against the race's lines; then the player's entry sets Constant::islevelComplete and starts
 * Finish and Skid side by side, while a rival's entry brings up the failure dialog if that flag is
 * still clear. LevelFailTrigger reads the same flag.
 */
#include "combat/LevelCompleteTrigger.h"

#include <string>

#include "combat/LevelFailTrigger.h"
#include "combat/RaceProgress.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/vehicle/VehicleController.h"
#include "progress/Constant.h"
#include "run/RunHud.h"
#include "run/TimeScaleControl.h"

using namespace engine;

void LevelCompleteTrigger::OnTriggerEnter(Collider& other) {
    GameObject* who = LevelFailTrigger::Entrant(other);
    Log::Info("Trigger " + who->tag() + "\t" + who->name());
    // A finish reached without the course behind it (turned round at the start, a line
    // skipped) is no finish.
    if (const RaceProgress* race = progress.get(); race && !race->AllPassed(*who)) {
        if (who->CompareTag("Player") || who->CompareTag("Enemy"))
            Log::Info("Finish not counted for " + who->name() + ": " + std::to_string(race->Passed(*who)) + " of " +
                      std::to_string(race->lineCount()) + " check lines passed");
        return;
    }
    if (who->CompareTag("Player")) {
        // The finish counts once; the truck's other colliders and later entries do not
        // restart the slow motion.
        if (Constant::islevelComplete) return;
        // Set before the routines start, so a rival arriving during the slow motion no longer
        // costs the player the win.
        Constant::islevelComplete = true;
        if (particles) particles->SetActive(true);
        StartRoutine(Finish(), "Finish");
        if (isSkidding)
            if (auto* vc = who->GetComponent<VehicleController>())
                StartRoutine(Skid(Handle<VehicleController>(vc)), "Skid");
    } else if (who->CompareTag("Enemy") && !Constant::islevelComplete) {
        Log::Info("***************************");
        if (RunHud* hud = RunHud::current.get()) hud->ShowFailedDialog(RunHud::FailReason::RivalFinishedFirst);
    }
}

Routine LevelCompleteTrigger::Finish() {
    TimeScaleControl::Request(kFinishScale);
    // The wait is in real time because one game second at scale 0.4 would last 2.5 real seconds.
    // Normal speed returns before the dialog opens.
    co_await TimeScaleControl::WaitUnpausedRealSeconds(1.f);
    TimeScaleControl::Request(1.f);
    if (RunHud* hud = RunHud::current.get()) hud->ShowLevelCompleteDialog();
}

Routine LevelCompleteTrigger::Skid(Handle<VehicleController> truck) {
    co_await WaitRealSeconds(0.9f);
    const float steer = Random::Range(0, 2) == 0 ? -1.f : 1.f;
    float elapsed = 0.f;
    while (true) {
        const float atStart = elapsed;
        elapsed += Time::unscaledDeltaTime();
        // Testing the time before this frame was added gives the first frame its input however
        // long it was. With 0.5 s frames the input is set at 0, 0.5 and 1.0, and the routine ends
        // at 1.5.
        if (atStart >= 1.5f || !truck) co_return;
        truck->handbrakeInput(1.f);
        truck->steerInput(steer);
        co_await NextFrame{};
    }
}
