/*
 * Watches how far the player's truck gets while gas or brake is held, and shows a label and a
 * pulsing button once it has stayed near one point for too long. Update first settles whether the
 * truck can be driven at present, then resets or advances the stuck timer, and last animates the
 * button. Show switches between the two states.
 */
#include "levelplay/StuckHint.h"

#include <cmath>

#include "levelplay/GamePlayHud.h"
#include "levelplay/LevelLoader.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/RigidBody.h"
#include "platform/ui/RectTransform.h"
#include "platform/vehicle/DrivingControls.h"

using namespace engine;

void StuckHint::Update() {
    const GamePlayHud* hud = GamePlayHud::Current();
    GameObject* car = LevelLoader::Player();
    const DrivingControls* pads = controls.get();
    const RigidBody* body = car ? car->GetComponent<RigidBody>() : nullptr;
    const bool live = hud && hud->isCloseObjective && hud->outcome() == GamePlayHud::Outcome::None && car && pads &&
                      !(body && body->isKinematic());
    const bool pressing =
        live && (pads->IsPressed(DrivingControls::Button::Gas) || pads->IsPressed(DrivingControls::Button::Brake));
    if (!pressing) {
        pressing_ = 0.f;
        // Releasing the pedals does not hide the hint. It stays until the truck is 2 m from the
        // anchor or play stops being live, so the anchor must not move while the hint shows.
        if (showing_ && (!live || glm::distance(car->transform().position(), anchor_) >= kStuckDistance)) Show(false);
        if (!showing_ && car) anchor_ = car->transform().position();
    } else {
        const Vector3 at = car->transform().position();
        if (pressing_ == 0.f && !showing_) anchor_ = at;
        pressing_ += Time::deltaTime();
        if (glm::distance(at, anchor_) >= kStuckDistance) {
            // Moving: measure afresh from here.
            anchor_ = at;
            pressing_ = 0.f;
            if (showing_) Show(false);
        } else if (pressing_ >= kStuckSeconds && !showing_) {
            Show(true);
        }
    }
    if (RectTransform* button = resetButton.get(); button && showing_) {
        // A slow beat, in real time so a pause does not freeze it half-grown.
        pulse_ += Time::unscaledDeltaTime();
        // At 6 radians a second one beat takes about 1.05 s, and the scale swings between 0.9 and
        // 1.1.
        const float s = 1.f + 0.1f * std::sin(pulse_ * 6.f);
        button->transform().localScale(Vector3(s, s, 1.f));
    }
}

void StuckHint::Show(bool on) {
    showing_ = on;
    pulse_ = 0.f;
    if (GameObject* label = hint.get()) label->SetActive(on);
    if (RectTransform* button = resetButton.get()) button->transform().localScale(Vector3(1.f));
}
