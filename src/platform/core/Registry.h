#pragma once

#include <algorithm>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/EngineSystem.h"

namespace engine {

// The enabled components of one type in one engine (cameras, lights, renderers, zones...):
// a component adds itself on enable and leaves on disable, so two live engines never see
// each other's. Static calls reach the current engine's list.
template <class T>
class Registry final : public EngineSystem {
public:
    static const std::vector<T*>& Items() { return Engine::Current().System<Registry>().items_; }
    // Adding twice keeps one entry.
    static void Add(T& item) {
        auto& items = Engine::Current().System<Registry>().items_;
        if (std::find(items.begin(), items.end(), &item) == items.end()) items.push_back(&item);
    }
    // Safe with no engine left (a component outliving its engine's teardown).
    static void Remove(T& item) {
        if (Engine* current = Engine::TryCurrent())
            if (Registry* registry = current->FindSystem<Registry>()) std::erase(registry->items_, &item);
    }

private:
    std::vector<T*> items_;
};

}  // namespace engine
