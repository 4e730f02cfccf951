/*
 * Snaps the node to its start values on enable and starts the move and the scale in the same call;
 * they share the duration, but only the move takes the ease.
 */
#include "presentation/TweenManager3D.h"

#include "platform/tween/Tween.h"

namespace Kestrel {

using namespace engine;

void TweenManager3D::OnEnable() {
    rect = &transform();
    Transform& node = *rect;
    if (isPosition) {
        const Vector3 current = node.localPosition();
        // With isZ off the node goes to, and stays at, depth endZ.
        node.localPosition({isX ? startX : current.x, isY ? startY : current.y, isZ ? startZ : endZ});
        const Vector3 placed = node.localPosition();
        // Built from the placed position: with isZ off the node already sits at endZ, and
        // current.z would pull it back to its old depth.
        const Vector3 end{isX ? endX : placed.x, isY ? endY : placed.y, isZ ? endZ : placed.z};
        Tween::LocalMove(node, end, duration).SetEase(ease);
    }
    if (isScale) {
        node.localScale(Vector3(startScale));
        Tween::Scale(node, 1.f, duration);
    }
}

}  // namespace Kestrel
