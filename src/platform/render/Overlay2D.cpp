/*
 * Keeps one process-wide list of drawing callbacks, each under a rising id that removal looks up.
 */
#include "platform/render/Overlay2D.h"

#include <utility>
#include <vector>

namespace engine {

namespace {
struct Entry {
    std::uint64_t id;
    Overlay2D::Source source;
};
// Built on first use, so a source can be added even during static initialisation.
std::vector<Entry>& Entries() {
    static std::vector<Entry> list;
    return list;
}
std::uint64_t nextId = 1;
}  // namespace

std::uint64_t Overlay2D::AddSource(Source source) {
    Entries().push_back({nextId, std::move(source)});
    return nextId++;
}

void Overlay2D::RemoveSource(std::uint64_t id) {
    std::erase_if(Entries(), [id](const Entry& e) { return e.id == id; });
}

void Overlay2D::ForEach(const std::function<void(const DrawList2D&)>& fn) {
    // Works on a copy, so callbacks may add or remove sources; the change shows from the next
    // ForEach.
    const auto snapshot = Entries();
    for (const auto& e : snapshot)
        if (e.source)
            if (const DrawList2D* list = e.source()) fn(*list);
}

int Overlay2D::sourceCount() { return static_cast<int>(Entries().size()); }

}  // namespace engine
