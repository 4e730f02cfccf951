/*
 * Replays an element's entrance on each enable: tweens left from the previous showing are killed
 * first, then the slide, scale and fade that are switched on start side by side. They share one
 * duration but have separate delays and loop flags, and the scale alone does not take the ease.
 * Start values are applied at once, not when a delay runs out.
 */
#include "presentation/TweenManager.h"

#include "audio/SoundManager_Script.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/tween/UiTweens.h"
#include "platform/ui/CanvasGroup.h"

namespace Kestrel {

using namespace engine;

namespace {
// Stays silent when there is no sound manager instance.
void Whoosh() {
    if (SoundManager_Script* sound = SoundManager_Script::_instance.get()) sound->WhooshSound();
}
}  // namespace

void TweenManager::OnEnable() {
    rect = GetComponent<RectTransform>();
    if (!rect) {
        Log::Warning("TweenManager on '" + gameObject().name() + "' has no RectTransform; nothing animated");
        return;
    }
    RectTransform& r = *rect;
    // Each showing starts over: the earlier showing's tweens go, its fade included.
    UiTweens::Kill(r);
    CanvasGroup* group = GetComponent<CanvasGroup>();
    if (group) Tween::KillTweensOf(*group);

    if (isPosition) {
        // An axis that is off keeps its current coordinate at both ends: with only isY on, x at
        // 40, startY -300 and endY 0, the element slides from (40, -300) to (40, 0).
        const Vector2 current = r.anchoredPosition();
        r.anchoredPosition({isX ? startX : current.x, isY ? startY : current.y});
        const Vector2 end{isX ? endX : current.x, isY ? endY : current.y};
        Tween& move = UiTweens::AnchorPos(r, end, duration)
                          .SetEase(ease)
                          .SetUpdate(true)
                          .SetLoops(isLoopable ? -1 : 1, LoopType::Restart)
                          .SetDelay(positionDelay);
        if (playSoundOnStart) move.OnStart(Whoosh);
        if (playSound) move.OnComplete(Whoosh);
    }

    if (isScale) {
        transform().localScale(Vector3(startScale));
        UiTweens::Scale(r, endScale, duration)
            .SetUpdate(true)
            .SetDelay(delayDuration)
            .SetLoops(isScaleLoop ? -1 : 1, LoopType::Restart);
    }

    if (isFade) {
        // A fade needs a canvas group on the element; without one the move and scale still run.
        if (group) {
            group->alpha(startFadeVal);
            UiTweens::Fade(*group, endFadeVal, duration)
                .SetDelay(fadeDelay)
                .SetEase(ease)
                .SetLoops(isLoop ? -1 : 1, LoopType::Restart)
                .SetUpdate(true);
        }
    }
}

}  // namespace Kestrel
