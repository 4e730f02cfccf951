#pragma once

#include "platform/ui/PointerEventData.h"

namespace engine {

// Implemented by a component that wants PointerClick events from the event system.
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& eventData) = 0;
};

}  // namespace engine
