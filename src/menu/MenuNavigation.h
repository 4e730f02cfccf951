#pragma once

#include <functional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/MathTypes.h"

namespace engine {
class Button;
class GameObject;
class RectTransform;
}  // namespace engine

// Keyboard and gamepad focus for the menu: arrows (d-pad) move the focus between the
// buttons of the topmost open panel, Enter or Space (A) presses the focused one. A ring is
// drawn around the focus. The back key is the menu controller's.
class MenuNavigation : public engine::Component {
public:
    struct Scope {
        engine::Handle<engine::GameObject> root;
        // Focused first when the scope comes up; the top-left button when empty.
        engine::Handle<engine::GameObject> preferred;
    };
    // Topmost first: the first one active in the hierarchy takes the keys.
    std::vector<Scope> scopes;
    // When set, asked first as a scope comes up: a button that depends on the progress (a
    // grid's current level), focused even while its reveal still holds it unpressable; null
    // for the scope's own choice.
    std::function<engine::GameObject*(engine::GameObject& scope)> preferredNow;
    engine::Handle<engine::RectTransform> focusRing;

    void Update() override;
    void LateUpdate() override;

    // The root of the scope that takes the keys now; null when none is up.
    engine::GameObject* CurrentScope() const;
    // Moves the focus in a screen direction (y down); returns the new focus.
    engine::GameObject* Move(engine::Vector2 direction);
    // Presses the focused button; false when there is none to press.
    bool Submit();
    engine::GameObject* focused() const;

private:
    std::vector<engine::Button*> Candidates(engine::GameObject& scope) const;
    void EnsureFocus(engine::GameObject& scope);
    engine::Handle<engine::GameObject> lastScope_;
};
