/*
 * Builds one tween sequence from the node list on each enable and plays it. Each stop's position
 * and angles are read while the sequence is being built.
 */
#include "presentation/PathTweener.h"

#include "platform/core/Log.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/Tween.h"

using namespace engine;

void PathTweener::OnEnable() {
    Transform& node = transform();
    Sequence& path = Tween::CreateSequence();
    path.SetTarget(node);
    for (std::size_t i = 0; i < pathTransforms.size(); ++i) {
        Transform* stop = pathTransforms[i].get();
        if (!stop) {
            Log::Warning("PathTweener on '" + gameObject().name() + "': path node " + std::to_string(i) +
                         " is missing; skipped");
            continue;
        }
        // With tweenDuration 2, each stop takes 8 seconds: wait 2, move 2, wait 2, turn 2.
        path.Append(Tween::Move(node, stop->position(), tweenDuration).SetDelay(tweenDuration));
        path.Append(Tween::Rotate(node, stop->eulerAngles(), tweenDuration).SetDelay(tweenDuration));
    }
    path.Play();
}
