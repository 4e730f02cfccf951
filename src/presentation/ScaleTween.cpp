/*
 * Sets the start scale on each enable and tweens to the end scale; an axis whose flag is off keeps
 * its current size at both ends.
 */
#include "presentation/ScaleTween.h"

#include "platform/core/Transform.h"
#include "platform/tween/Tween.h"

namespace Kestrel {

using namespace engine;

void ScaleTween::OnEnable() {
    Transform& node = transform();
    const Vector3 current = node.localScale();
    node.localScale({isX ? startX : current.x, isY ? startY : current.y, 0.f});
    const Vector3 end{isX ? endX : current.x, isY ? endY : current.y, 0.f};
    Tween::Scale(node, end, duration).SetLoops(isLoop ? -1 : 1).SetUpdate(true);
}

}  // namespace Kestrel
