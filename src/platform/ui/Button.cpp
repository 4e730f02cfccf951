/*
 * Keeps a pressed flag from pointer events, derives a tint from it together with interactability
 * and the current selection, and raises onClick through Press. Pointer clicks and
 * EventSystem::Submit both end in Press, so they share one check.
 */
#include "platform/ui/Button.h"

#include "platform/core/GameObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"

namespace engine {

void Button::Awake() {
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
    // The tint is only ever seen: frames nobody sees skip it, and the next drawn frame catches up.
    OnlyInDrawnFrames(FramePhase::LateUpdate);
}

void Button::interactable(bool value) {
    interactable_ = value;
    // Otherwise a button locked in mid-press would show the pressed colour when unlocked.
    if (!value) pressed_ = false;
    ApplyTint();
}

bool Button::IsInteractable() const { return interactable_ && CanvasGroup::InteractableInHierarchy(gameObject()); }

void Button::ApplyTint() {
    if (!targetGraphic) return;
    const bool selected = EventSystem::current().currentSelectedGameObject() == &gameObject();
    // The first match wins: disabled, then pressed, then selected, then normal.
    targetGraphic->tint(!IsInteractable() ? disabledColor
                        : pressed_        ? pressedColor
                        : selected        ? selectedColor
                                          : normalColor);
}

void Button::Press() {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    onClick.Raise();
}

// A disabled component receives no pointer-up from EventSystem, so the flag is dropped here.
void Button::OnDisable() { pressed_ = false; }

void Button::LateUpdate() { ApplyTint(); }

void Button::OnPointerDown(PointerEventData&) {
    if (!IsInteractable()) return;
    pressed_ = true;
    ApplyTint();
}

void Button::OnPointerUp(PointerEventData&) {
    pressed_ = false;
    ApplyTint();
}

void Button::OnPointerClick(PointerEventData&) { Press(); }

}  // namespace engine
