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
    void Awake() override;
    void Update() override;

    static std::string Describe(int mode, int opponentsLeft, int wave, int waves, float seconds);

private:
    // What the line was last written from; it is written again only when one of them changes.
    int mode_ = -1, left_ = 0, wave_ = 0, waves_ = 0, second_ = -1;
};
