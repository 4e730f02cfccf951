#pragma once

#include "platform/ui/PointerEventData.h"

namespace engine {

// Implemented by a component that wants PointerUp events from the event system.
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& eventData) = 0;
};

}  // namespace engine
