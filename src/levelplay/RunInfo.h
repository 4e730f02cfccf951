#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace engine {
class Text;
}

// The line under the health bar: opponents left in the arena's wave, the clock in races.
class RunInfo : public engine::Component {
public:
    engine::Handle<engine::Text> label;
    void Update() override;

    static std::string Describe(int mode, int opponentsLeft, int wave, int waves, float seconds);

private:
    std::string shown_;
};
