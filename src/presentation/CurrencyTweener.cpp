/*
 * Copies a coin template under this object and tweens the copies to a target. AddCurrency checks
 * the template and target, fills the pool and starts FlyCoins, which walks that pool after a
 * delay. The pool is shared between calls, so a later call sends earlier coins off again along
 * with its own.
 */
#include "presentation/CurrencyTweener.h"

#include <cmath>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Canvas.h"

using namespace engine;

namespace {

// The point moved to the nearest whole pixel of the canvas the target sits on.
Vector2 PixelAdjusted(const RectTransform& target, Vector2 point) {
    const Canvas* canvas = target.rootCanvas();
    if (!canvas) return point;
    const float ppu = canvas->pixelsPerUnit();
    // Written as a negation so that NaN is turned away along with zero and negatives.
    if (!(ppu > 0.f)) return point;
    // At 2 pixels per unit, 10.3 becomes 20.6, rounds to 21 and comes back as 10.5.
    return {std::round(point.x * ppu) / ppu, std::round(point.y * ppu) / ppu};
}

}  // namespace

// Drops the handles only; coins already made are not destroyed here.
void CurrencyTweener::OnEnable() { currencyPool.clear(); }

void CurrencyTweener::AddCurrency() {
    if (!currencyTemplate) {
        Log::Warning("CurrencyTweener on '" + gameObject().name() + "' has no coin template; no coins");
        return;
    }
    if (!targetTransform) {
        Log::Warning("CurrencyTweener on '" + gameObject().name() + "' has no target; no coins");
        return;
    }
    for (int i = 0; i < currencyAmount; ++i) {
        GameObject& coin = Instantiate(currencyTemplate, &transform());
        currencyPool.emplace_back(coin);
    }
    const Vector2 at = targetTransform->anchoredPosition();
    Log::Info("CurrencyTweener target at (" + std::to_string(at.x) + ", " + std::to_string(at.y) + ")");
    StartRoutine(FlyCoins(), "CurrencyTweener.FlyCoins");
}

Routine CurrencyTweener::FlyCoins() {
    co_await WaitRealSeconds(1.f);
    for (std::size_t i = 0; i < currencyPool.size(); ++i) {
        GameObject* coin = currencyPool[i].get();
        RectTransform* target = targetTransform.get();
        // Either may have been destroyed during the waits, so both are looked up afresh for each
        // coin.
        if (coin && target) {
            const Vector2 to = PixelAdjusted(*target, target->anchoredPosition());
            Tween::Move(coin->transform(), Vector3(to, 0.f), Random::Range(0.25f, 0.5f));
        }
        co_await NextFrame{};
    }
}
