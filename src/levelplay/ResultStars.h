#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace engine {
class Image;
}

// The stars of the result dialog: as many lit as the run earned, shown when the dialog opens.
class ResultStars : public engine::Component {
public:
    std::vector<engine::Handle<engine::Image>> stars;
    void OnEnable() override;
};
