#pragma once

#include <cstdint>
#include <string>

#include "driver/InputRecording.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/vehicle/DrivingControls.h"

// Writes down a run as it is played: the driving buttons held in every frame (sampled just
// before the driving controls feed them to the truck) and the frame in which PLAY closed the
// objective dialog. The file is written when the run has its outcome and again when the
// screen closes. Must update before the driving controls.
class InputRecorder : public engine::Component {
public:
    engine::Handle<engine::DrivingControls> controls;
    std::string path;
    InputRecording recording;  // the header (mode, level, truck, seed) is filled in by the screen

    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

    std::int64_t frame() const { return frame_; }
    // Writes what was recorded so far; false (logged) when the file cannot be written.
    bool Save();

private:
    std::int64_t frame_ = 0;
    bool sawPlay_ = false;
    bool sawOutcome_ = false;
    bool sawEnd_ = false;
};
