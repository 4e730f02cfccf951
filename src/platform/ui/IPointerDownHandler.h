#pragma once

#include "platform/ui/PointerEventData.h"

namespace engine {

// Implemented by a component that wants PointerDown events from the event system.
class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& eventData) = 0;
};

}  // namespace engine
