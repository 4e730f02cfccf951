#pragma once

#include "platform/core/Component.h"
#include "platform/ui/IPointerDownHandler.h"
#include "platform/ui/IPointerUpHandler.h"

// Tells the run's HUD about presses and releases of an on-screen driving control.
class HudInputRelay : public engine::Component, public engine::IPointerDownHandler, public engine::IPointerUpHandler {
public:
    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnPointerUp(engine::PointerEventData& eventData) override;
};
