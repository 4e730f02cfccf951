/*
 * Packs the held driving buttons into a mask in Update, then in LateUpdate stamps PLAY, moves the
 * frame counter on and reports how the run stands. Both halves of a frame share one number, which
 * InputReplay counts in the same way. Each one-time event has its own flag, so a state that lasts
 * many frames is noted once.
 */
#include "driver/InputRecorder.h"

#include "driver/RunSummary.h"
#include "levelplay/GamePlayHud.h"
#include "platform/app/App.h"
#include "platform/core/Log.h"

using namespace engine;

void InputRecorder::Update() {
    std::uint8_t mask = 0;
    if (const DrivingControls* c = controls.get())
        for (int i = 0; i < DrivingControls::kButtonCount; ++i)
            if (c->IsPressed(static_cast<DrivingControls::Button>(i)))
                mask = static_cast<std::uint8_t>(mask | (1u << i));
    recording.NoteButtons(frame_, mask);
}

void InputRecorder::LateUpdate() {
    const GamePlayHud* hud = GamePlayHud::Current();
    if (hud && hud->isCloseObjective && !sawPlay_) {
        sawPlay_ = true;
        recording.plays.push_back(frame_);
    }
    // Moved on only after PLAY is stamped. Ten recorded frames are numbered 0 to 9 and leave
    // `frames` at 10.
    ++frame_;
    recording.frames = frame_;
    if (hud && hud->outcome() != GamePlayHud::Outcome::None && !sawOutcome_) {
        sawOutcome_ = true;
        Log::Info("InputRecorder: frame " + std::to_string(frame_) + ", " + RunSummary::Line());
        Save();
    }
    // A headless run that knows its length tells how it ended, for comparing with a replay.
    if (App::options().headless && !sawEnd_ && (App::options().frames == frame_ || App::quitRequested())) {
        sawEnd_ = true;
        Log::Info("InputRecorder: frame " + std::to_string(frame_) + ", " + RunSummary::Line());
    }
}

void InputRecorder::OnDestroy() {
    if (Save()) Log::Info("InputRecorder: " + std::to_string(frame_) + " frames written to '" + path + "'");
}

bool InputRecorder::Save() {
    std::string error;
    if (recording.Save(path, error)) return true;
    Log::Error("InputRecorder: " + error);
    return false;
}
