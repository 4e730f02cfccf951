#pragma once

#include <cstdint>

#include "driver/InputRecording.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/vehicle/DrivingControls.h"

// Plays a recording back: in every frame it holds the recorded driving buttons (before the
// driving controls feed them to the truck) and presses PLAY where the player did. At the
// recording's end it logs how the run stands and, headless, ends the program. Must update
// before the driving controls.
class InputReplay : public engine::Component {
public:
    engine::Handle<engine::DrivingControls> controls;
    InputRecording recording;
    bool quitAtEnd = false;

    // The recorded truck is the one the loader spawns: the chosen-truck keys read as the
    // recording's while the screen sets up, and as before once it has.
    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;

    std::int64_t frame() const { return frame_; }
    bool finished() const { return frame_ >= recording.frames; }

private:
    std::int64_t frame_ = 0;
    bool sawOutcome_ = false;
    bool restoreTruck_ = false;
    int selectedCar_ = 0;
    int tryFreeTruck_ = 0;
};
