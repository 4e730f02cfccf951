#pragma once

#include "platform/ui/PointerEventData.h"

namespace engine {

// Implemented by a component that wants BeginDrag events from the event system.
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& eventData) = 0;
};

}  // namespace engine
