/*
 * Spawns a coin marker under this object at the pointer, tweens its anchored position to zero and
 * destroys it on arrival. DailyBonus and FlipCard reach it through the static instance, which
 * OnDestroy clears only while it still points to this object.
 */
#include "rewards/CoinAnimationManager.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/tween/Tween.h"
#include "platform/tween/UiTweens.h"
#include "platform/ui/RectTransform.h"

using namespace engine;

void CoinAnimationManager::Awake() { instance = this; }

void CoinAnimationManager::OnDestroy() {
    if (instance.get() == this) instance.Reset();
}

GameObject* CoinAnimationManager::SpawnCoins(const Vector3&) {
    if (!markerTemplate) {
        Log::Warning("CoinAnimationManager: no coin marker to fly");
        return nullptr;
    }
    const Vector2 pointer = Input::pointerPosition();
    finalPos = {pointer.x, pointer.y, 0.f};
    GameObject& marker = Engine::Current().Instantiate(markerTemplate, &transform());
    auto* rect = marker.GetComponent<RectTransform>();
    auto* home = GetComponent<RectTransform>();
    if (!rect || !home) {
        Log::Warning("CoinAnimationManager: the marker or the manager has no rectangle");
        Object::Destroy(marker);
        return nullptr;
    }
    // The marker is a child of this object, so the screen point has to be converted into this
    // rectangle's local space before it can serve as a start.
    rect->anchoredPosition(home->layout().ScreenToLocal(pointer));
    // The callback holds a handle, not a reference, because the marker may already be gone when
    // the tween completes.
    Handle<GameObject> flying = marker;
    UiTweens::AnchorPos(*rect, Vector2(0.f), flightSeconds).SetLink(marker).OnComplete([flying] {
        if (flying) Object::Destroy(*flying);
    });
    return &marker;
}
