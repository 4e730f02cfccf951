#pragma once

#include "platform/ui/PointerEventData.h"

namespace engine {

// Implemented by a component that wants EndDrag events from the event system.
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& eventData) = 0;
};

}  // namespace engine
