#pragma once

#include "platform/ui/PointerEventData.h"

namespace engine {

// Implemented by a component that wants InitializePotentialDrag events from the event system.
class IInitializePotentialDragHandler {
public:
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& eventData) = 0;
};

}  // namespace engine
