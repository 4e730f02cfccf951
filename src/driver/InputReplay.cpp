/*
 * Feeds a recording back by frame number: Update turns the frame's mask into presses and releases,
 * and LateUpdate presses PLAY, moves the counter on and logs the outcome and the end. Awake and
 * Start bracket the screen's set-up, lending the recorded truck to the stored preferences and then
 * putting the earlier values back.
 */
#include "driver/InputReplay.h"

#include "driver/RunSummary.h"
#include "levelplay/GamePlayHud.h"
#include "platform/app/App.h"
#include "platform/core/Log.h"
#include "platform/services/PrefStore.h"
#include "progress/Constant.h"

using namespace engine;

void InputReplay::Awake() {
    PrefStore& store = PrefStore::Instance();
    selectedCar_ = store.GetInt(Constant::SelectedCarNo, 0);
    tryFreeTruck_ = store.GetInt(Constant::TryFreeTruck, 0);
    // With nothing to swap, `restoreTruck_` stays false and Start leaves the store alone.
    if (selectedCar_ == recording.truck && tryFreeTruck_ <= 0) return;
    restoreTruck_ = true;
    store.SetInt(Constant::SelectedCarNo, recording.truck);
    store.SetInt(Constant::TryFreeTruck, 0);
}

void InputReplay::Start() {
    if (!restoreTruck_) return;
    PrefStore& store = PrefStore::Instance();
    store.SetInt(Constant::SelectedCarNo, selectedCar_);
    store.SetInt(Constant::TryFreeTruck, tryFreeTruck_);
}

void InputReplay::Update() {
    DrivingControls* c = controls.get();
    if (!c) return;
    // Past the end nothing is held, as after a player who let go.
    const std::uint8_t mask = finished() ? 0 : recording.MaskAt(frame_);
    for (int i = 0; i < DrivingControls::kButtonCount; ++i) {
        const auto button = static_cast<DrivingControls::Button>(i);
        const bool down = (mask >> i) & 1u;
        // Only differences are sent, so a button held over many frames is pressed once.
        if (c->IsPressed(button) == down) continue;
        if (down)
            c->Press(button);
        else
            c->Release(button);
    }
}

void InputReplay::LateUpdate() {
    if (finished()) return;
    if (recording.PlayAt(frame_))
        if (GamePlayHud* hud = GamePlayHud::Current()) hud->CloseObjectiveDialog();
    ++frame_;
    const GamePlayHud* hud = GamePlayHud::Current();
    if (hud && hud->outcome() != GamePlayHud::Outcome::None && !sawOutcome_) {
        sawOutcome_ = true;
        Log::Info("InputReplay: frame " + std::to_string(frame_) + ", " + RunSummary::Line());
    }
    // The check at the top returned early if the end had already been reached, so what follows
    // runs only in the frame that reaches it.
    if (!finished()) return;
    Log::Info("InputReplay: frame " + std::to_string(frame_) + ", " + RunSummary::Line());
    if (quitAtEnd) App::RequestQuit();
}
