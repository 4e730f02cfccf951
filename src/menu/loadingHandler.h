#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Routine.h"

namespace engine {
class Text;
}

// Rotates the loading tips, one every 2 s; the tip index outlives the screen, so the
// next loading screen goes on where this one stopped.
class loadingHandler : public engine::Component {
public:
    std::vector<std::string> LoadingTexts;
    engine::Handle<engine::Text> loadingTextBar;
    static inline int i = 0;

    void OnEnable() override;
    engine::Routine typeText();
};
