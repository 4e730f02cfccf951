#pragma once

#include "platform/core/Event.h"
#include "platform/core/Handle.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/IPointerClickHandler.h"
#include "platform/ui/IPointerDownHandler.h"
#include "platform/ui/IPointerUpHandler.h"

namespace engine {

// A pressable widget: raises onClick when pressed and released over it while interactable
// (its own flag and every canvas group above), and tints its graphic by state.
class Button final : public Component,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler {
public:
    Event<> onClick;

    bool interactable() const { return interactable_; }
    void interactable(bool value);
    // Interactable here and allowed by the canvas groups above.
    bool IsInteractable() const;

    // The graphic tinted by state; the object's own graphic when not set.
    Handle<Graphic> targetGraphic;
    Vector4 normalColor{1.f};
    Vector4 pressedColor{0.784f, 0.784f, 0.784f, 1.f};
    Vector4 disabledColor{0.784f, 0.784f, 0.784f, 0.502f};
    // Shown while keyboard or gamepad focus is on the button.
    Vector4 selectedColor{1.f, 0.92f, 0.6f, 1.f};
    bool pressed() const { return pressed_; }

    // Presses the button as a finger would (keyboard and gamepad use this).
    void Press();

    void Awake() override;
    void OnDisable() override;
    void LateUpdate() override;
    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnPointerClick(PointerEventData& eventData) override;

    // Applies the state tint now (also done in every drawn frame).
    void ApplyTint();

private:
    bool interactable_ = true;
    bool pressed_ = false;
};

}  // namespace engine
