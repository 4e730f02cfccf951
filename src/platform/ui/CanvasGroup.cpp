/*
 * Combines the settings of the enabled groups on an object and its ancestors: alphas multiply, and
 * each flag holds only if every group counted allows it. With no groups the results are 1 and
 * true.
 */
#include "platform/ui/CanvasGroup.h"

#include "platform/core/GameObject.h"

namespace engine {

void CanvasGroup::alpha(float value) { alpha_ = math::Clamp01(value); }

namespace {
template <class Fn>
void ForEachGroup(const GameObject& go, Fn&& fn) {
    for (const GameObject* g = &go; g; g = g->parent()) {
        bool stop = false;
        g->ForEachComponent<CanvasGroup>([&](CanvasGroup& group) {
            // A disabled group is skipped entirely, its ignoreParentGroups included.
            if (!group.enabled()) return;
            fn(group);
            stop = stop || group.ignoreParentGroups;
        });
        // Tested after the whole object is visited, so groups beside the ignoring one still count.
        if (stop) return;
    }
}
}  // namespace

float CanvasGroup::AlphaInHierarchy(const GameObject& go) {
    float a = 1.f;
    ForEachGroup(go, [&](CanvasGroup& g) { a *= g.alpha(); });
    return a;
}

bool CanvasGroup::InteractableInHierarchy(const GameObject& go) {
    bool ok = true;
    ForEachGroup(go, [&](CanvasGroup& g) { ok = ok && g.interactable; });
    return ok;
}

bool CanvasGroup::BlocksRaycastsInHierarchy(const GameObject& go) {
    bool ok = true;
    ForEachGroup(go, [&](CanvasGroup& g) { ok = ok && g.blocksRaycasts; });
    return ok;
}

}  // namespace engine
