#pragma once

#include "platform/core/Component.h"

namespace engine {

class GameObject;

// Fades, locks or lets pointer events through a whole subtree of widgets. Alpha and the
// flags multiply down the tree unless a group ignores its parents.
class CanvasGroup final : public Component {
public:
    float alpha() const { return alpha_; }
    void alpha(float value);
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    // What the groups above (and on) an object allow.
    static float AlphaInHierarchy(const GameObject& go);
    static bool InteractableInHierarchy(const GameObject& go);
    static bool BlocksRaycastsInHierarchy(const GameObject& go);

private:
    float alpha_ = 1.f;
};

}  // namespace engine
