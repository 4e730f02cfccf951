#pragma once

#include "platform/ui/PointerEventData.h"

namespace engine {

// Implemented by a component that wants Drag events from the event system.
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& eventData) = 0;
};

}  // namespace engine
