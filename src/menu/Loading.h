#pragma once

#include <memory>
#include <string>

#include "platform/core/AsyncOperation.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Routine.h"

namespace engine {
class Image;
}

// The loading screen's controller: opens the screen named in Constant::CurrentScene while
// a timer bar fills.
class Loading : public engine::Component {
public:
    engine::Handle<engine::Image> LoadingFiller;
    float time = 0.2f;

    void Start() override;

    // The screen the loading screen opens for a requested name: an empty or unknown name
    // goes to the main menu.
    static std::string Destination(const std::string& requested);
    // A load under way (two requests at once make one load).
    static bool busy() { return busy_; }

private:
    engine::Routine LoadingRoutine(std::string levelName);
    static inline bool busy_ = false;
};
