/*
 * Each enable puts the element at its start point and slides its anchored position to the end
 * point, endlessly or once depending on isLoop. An axis that is off holds its current coordinate,
 * so with both off the element stays put.
 */
#include "presentation/btnShine.h"

#include "platform/core/Log.h"
#include "platform/tween/UiTweens.h"
#include "platform/ui/RectTransform.h"

namespace Kestrel {

using namespace engine;

void btnShine::OnEnable() {
    auto* rect = GetComponent<RectTransform>();
    if (!rect) {
        Log::Warning("btnShine on '" + gameObject().name() + "' has no RectTransform; no shine");
        return;
    }
    const Vector2 current = rect->anchoredPosition();
    rect->anchoredPosition({isX ? startX : current.x, isY ? startY : current.y});
    const Vector2 end{isX ? endX : current.x, isY ? endY : current.y};
    UiTweens::AnchorPos(*rect, end, duration).SetLoops(isLoop ? -1 : 1).SetUpdate(true);
}

}  // namespace Kestrel
