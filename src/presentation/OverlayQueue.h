#pragma once

#include <functional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"

namespace Kestrel {

// One overlay at a time: the screen's dialogs, notes and prompts come up in the order they
// were asked for, each once the one before has closed (however it closed). The back key
// acts on the overlay on top only, as that overlay's own close button would.
class OverlayQueue : public engine::Component {
public:
    using Action = std::function<void()>;

    // Brings `overlay` up now when the queue is free, or once those before it have closed.
    // `back` is what the back key does to it; empty: the back key hides it.
    void Enqueue(engine::Handle<engine::GameObject> overlay, Action back = {});
    // While held, what is up stays up and nothing new comes up (a dialog the queued ones
    // must wait behind, say).
    void Hold(bool held);
    // The overlay on top; null when none is up.
    engine::GameObject* Top() const;
    // The back key: acts on the overlay on top; false when there is none.
    bool Back();

    void Update() override;

private:
    struct Entry {
        engine::Handle<engine::GameObject> overlay;
        Action back;
    };
    void Advance();

    Entry top_;
    std::vector<Entry> waiting_;
    bool held_ = false;
};

}  // namespace Kestrel
