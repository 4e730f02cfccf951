/*
 * Passes presses and releases of its own object to the current HUD, with its RectTransform telling
 * which control it was; lacking either, the event is dropped.
 */
#include "levelplay/HudInputRelay.h"

#include "levelplay/GamePlayHud.h"
#include "platform/ui/RectTransform.h"

void HudInputRelay::OnPointerDown(engine::PointerEventData&) {
    auto* rect = GetComponent<engine::RectTransform>();
    if (GamePlayHud* hud = GamePlayHud::Current(); hud && rect) hud->OnInputDown(*rect);
}

void HudInputRelay::OnPointerUp(engine::PointerEventData&) {
    auto* rect = GetComponent<engine::RectTransform>();
    if (GamePlayHud* hud = GamePlayHud::Current(); hud && rect) hud->OnInputUp(*rect);
}
