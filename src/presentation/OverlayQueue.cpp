/*
 * Keeps one entry on top and the rest in a first-in, first-out list. Enqueue, Hold, Back and the
 * per-frame Update all end in Advance, which does nothing while the top overlay is active or the
 * queue is held. Polling the active flag is how an overlay closed by its own button is noticed.
 */
#include "presentation/OverlayQueue.h"

#include <utility>

namespace Kestrel {

using engine::GameObject;

void OverlayQueue::Enqueue(engine::Handle<GameObject> overlay, Action back) {
    if (!overlay) return;
    // Asked for again while up or waiting: it keeps its place.
    if (top_.overlay == overlay) return;
    for (const Entry& e : waiting_)
        if (e.overlay == overlay) return;
    overlay->SetActive(false);
    waiting_.push_back({std::move(overlay), std::move(back)});
    Advance();
}

void OverlayQueue::Hold(bool held) {
    held_ = held;
    Advance();
}

GameObject* OverlayQueue::Top() const {
    GameObject* top = top_.overlay.get();
    return top && top->activeSelf() ? top : nullptr;
}

bool OverlayQueue::Back() {
    GameObject* top = Top();
    if (!top) return false;
    if (top_.back)
        top_.back();
    else
        top->SetActive(false);
    // If the back action left the overlay active, it stays on top and nothing advances.
    Advance();
    return true;
}

void OverlayQueue::Update() { Advance(); }

void OverlayQueue::Advance() {
    if (Top() || held_) return;
    top_ = {};
    // Overlays destroyed while they waited are skipped.
    while (!waiting_.empty()) {
        Entry next = std::move(waiting_.front());
        waiting_.erase(waiting_.begin());
        if (GameObject* overlay = next.overlay.get()) {
            overlay->SetActive(true);
            top_ = std::move(next);
            return;
        }
    }
}

}  // namespace Kestrel
