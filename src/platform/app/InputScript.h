#pragma once

#include <string>
#include <vector>

#include "platform/core/MathTypes.h"
#include "platform/input/Input.h"

namespace engine {

// Simulated key presses and taps at set real times, for screenshots of screens reached by
// input. Written as "TIME:KEY", "TIME:KEY+SECONDS" (held that long, e.g. to drive) or
// "TIME:click@XxY" steps separated by commas, e.g. "0.5:Enter,1:Up+2.5,1.5:click@640x360";
// keys are Left, Right, Up, Down, Space, Escape, Enter; tap points are pixels from the
// top-left. A press without a hold is released the next frame.
class InputScript {
public:
    struct Step {
        float at = 0.f;
        bool click = false;
        Key key = Key::Enter;
        Vector2 point{0.f};
        float hold = 0.f;
        bool pressed = false;
        bool released = false;
    };

    // False with `error` set when a step does not read.
    static bool Parse(const std::string& text, InputScript& out, std::string& error);
    // Feeds this frame's presses and releases to Input; call after Input::BeginFrame.
    void Apply(double gameTime);
    const std::vector<Step>& steps() const { return steps_; }

private:
    std::vector<Step> steps_;
};

}  // namespace engine
