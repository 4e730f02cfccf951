#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"
#include "platform/core/MathTypes.h"

namespace engine {
class Canvas;
}

// Flies coin markers from where the player tapped to this object (the coin read-out) when
// coins are paid. Each marker is removed when it lands.
class CoinAnimationManager : public engine::Component {
public:
    static inline engine::Handle<CoinAnimationManager> instance;

    // Makes one marker: an object with a RectTransform and an image.
    engine::Prefab markerTemplate;
    engine::Handle<engine::Canvas> _canvas;
    // Screen point where the last marker started.
    engine::Vector3 finalPos{0.f};
    float flightSeconds = 1.f;

    void Awake() override;
    void OnDestroy() override;

    // pos would place the marker on a canvas in the world; ours are all on screen, so the
    // marker starts at the pointer. Returns the marker (nullptr without a template).
    engine::GameObject* SpawnCoins(const engine::Vector3& pos);
};
