/*
 * Keeps one button of the menu's topmost open panel focused and lets the keyboard move and press
 * it. The focus itself is the EventSystem's selection; the class adds the memory of the last
 * scope, so that a newly opened panel gets a fresh choice. Update turns keys into Move and Submit,
 * and both settle the scope and its focus before they act. LateUpdate settles them again on frames
 * without a key and lays the ring over the result.
 */
#include "menu/MenuNavigation.h"

#include <limits>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"

using namespace engine;

namespace {

// The rectangle is x, y, width, height with y growing downward: (100, 40, 200, 60) gives (200,
// 70). A button without a RectTransform counts as lying at the screen's origin.
Vector2 Centre(const Button& button) {
    const RectTransform* rt = button.GetComponent<RectTransform>();
    if (!rt) return Vector2(0.f);
    const Vector4 r = rt->screenRect();
    return {r.x + r.z * 0.5f, r.y + r.w * 0.5f};
}

// Climbs the parents, so the root counts as inside itself and a null object is inside nothing.
bool Inside(const GameObject* go, const GameObject& root) {
    for (; go; go = go->parent())
        if (go == &root) return true;
    return false;
}

}  // namespace

// Worked out anew on each call, so closing a panel hands the keys to the next scope in the list
// without any notice. The order of `scopes` is therefore the priority.
GameObject* MenuNavigation::CurrentScope() const {
    // A container that is up but holds nothing to press (an empty dialog layer) is passed by.
    for (const Scope& scope : scopes)
        if (scope.root && scope.root->activeInHierarchy() && !Candidates(*scope.root).empty()) return scope.root.get();
    return nullptr;
}

GameObject* MenuNavigation::focused() const { return EventSystem::current().currentSelectedGameObject(); }

// An object that is shown but holds only disabled or locked buttons yields an empty list, which
// makes CurrentScope pass over it.
std::vector<Button*> MenuNavigation::Candidates(GameObject& scope) const {
    std::vector<Button*> out;
    for (Button* button : scope.GetComponentsInChildren<Button>())
        if (button->isActiveAndEnabled() && button->IsInteractable()) out.push_back(button);
    return out;
}

// Keeps a focus that is still good; otherwise tries preferredNow, then the scope's preferred
// button, then the one nearest the top left.
void MenuNavigation::EnsureFocus(GameObject& scope) {
    GameObject* current = focused();
    // Compared before lastScope_ is overwritten, and overwritten before the first return, so a
    // change of scope is noticed once. On a change even a focus inside the new scope is chosen
    // again.
    const bool scopeChanged = lastScope_.get() != &scope;
    lastScope_ = &scope;
    if (!scopeChanged && current && Inside(current, scope) && current->activeInHierarchy()) {
        // A button preferredNow chose while it was unpressable fails here on each call and is
        // chosen again below for as long as the callback names it.
        if (Button* b = current->GetComponent<Button>(); b && b->IsInteractable()) return;
    }
    if (preferredNow)
        if (GameObject* now = preferredNow(scope); now && now->activeInHierarchy() && Inside(now, scope)) {
            EventSystem::current().SetSelectedGameObject(now);
            return;
        }
    for (const Scope& s : scopes)
        if (s.root.get() == &scope && s.preferred && s.preferred->activeInHierarchy())
            if (Button* b = s.preferred->GetComponent<Button>(); b && b->IsInteractable()) {
                EventSystem::current().SetSelectedGameObject(s.preferred.get());
                return;
            }
    Button* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (Button* b : Candidates(scope)) {
        const Vector2 c = Centre(*b);
        // One pixel down weighs as much as four across: a button at (500, 100) scores 900 and
        // beats one at (100, 300) with 1300. On equal scores the earlier candidate stays.
        const float score = c.y * 4.f + c.x;
        if (score < bestScore) bestScore = score, best = b;
    }
    // With no candidate the selection is cleared, so no focus is left on a button of another
    // panel.
    EventSystem::current().SetSelectedGameObject(best ? &best->gameObject() : nullptr);
}

// Expects a direction of length one, as Update passes, so that the limits and scores below are in
// pixels.
GameObject* MenuNavigation::Move(Vector2 direction) {
    GameObject* scope = CurrentScope();
    if (!scope) return nullptr;
    EnsureFocus(*scope);
    GameObject* current = focused();
    if (!current) return nullptr;
    Button* from = current->GetComponent<Button>();
    const Vector2 origin = from ? Centre(*from) : Vector2(0.f);
    Button* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (Button* b : Candidates(*scope)) {
        if (b == from) continue;
        const Vector2 d = Centre(*b) - origin;
        // The dot product gives the distance in the wanted direction, the cross product below the
        // distance sideways. Anything behind, or no more than one pixel ahead, is skipped.
        const float along = d.x * direction.x + d.y * direction.y;
        if (along <= 1.f) continue;
        const float across = std::abs(d.x * direction.y - d.y * direction.x);
        // Only what lies within 45 degrees of the direction counts as that way.
        if (across > along) continue;
        // Sideways distance counts double. Moving right, a button offset by (100, 50) scores 200
        // and loses to one offset by (150, 0) with 150.
        const float score = along + across * 2.f;
        if (score < bestScore) bestScore = score, best = b;
    }
    // With nothing that way the focus stays where it was; it does not wrap round.
    if (best) EventSystem::current().SetSelectedGameObject(&best->gameObject());
    return focused();
}

bool MenuNavigation::Submit() {
    GameObject* scope = CurrentScope();
    if (!scope) return false;
    EnsureFocus(*scope);
    GameObject* current = focused();
    if (!current) return false;
    Button* button = current->GetComponent<Button>();
    // preferredNow may put the focus on a button that cannot be pressed yet, so being focused is
    // not enough.
    if (!button || !button->IsInteractable()) return false;
    button->Press();
    return true;
}

// The arrows are tested one by one, so Left and Up in one frame make two moves. The press comes
// last and goes to the button they arrived at.
void MenuNavigation::Update() {
    if (Input::GetKeyDown(Key::Left)) Move({-1.f, 0.f});
    if (Input::GetKeyDown(Key::Right)) Move({1.f, 0.f});
    if (Input::GetKeyDown(Key::Up)) Move({0.f, -1.f});
    if (Input::GetKeyDown(Key::Down)) Move({0.f, 1.f});
    if (Input::GetKeyDown(Key::Enter) || Input::GetKeyDown(Key::Space)) Submit();
}

void MenuNavigation::LateUpdate() {
    GameObject* scope = CurrentScope();
    if (scope) EnsureFocus(*scope);
    // The ring is only seen: frames nobody sees leave it, and the next drawn frame places it.
    if (!focusRing || !Engine::FramesDrawn()) return;
    GameObject* current = scope ? focused() : nullptr;
    // Without a scope `current` is null, which also keeps `*scope` from being read. No target
    // hides the ring.
    const RectTransform* target = current && Inside(current, *scope) ? current->GetComponent<RectTransform>() : nullptr;
    focusRing->gameObject().SetActive(target != nullptr);
    if (!target) return;
    const Canvas* canvas = focusRing->rootCanvas();
    if (!canvas) return;
    const float ppu = canvas->pixelsPerUnit();
    // With 2 pixels per unit and a screen 720 high, the rectangle (100, 40, 200, 60) puts the ring
    // at (100, 325) with the size (114, 44); the padding is added after the division, in canvas
    // units.
    const Vector4 r = target->screenRect();
    const float screenHeight = target->layout().screenHeight;
    const float pad = 14.f;
    // The ring's canvas is anchored bottom-left: turn the screen rectangle into canvas units.
    focusRing->anchoredPosition({(r.x + r.z * 0.5f) / ppu, (screenHeight - (r.y + r.w * 0.5f)) / ppu});
    focusRing->sizeDelta({r.z / ppu + pad, r.w / ppu + pad});
}
