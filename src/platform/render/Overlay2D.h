#pragma once

#include <cstdint>
#include <functional>

#include "platform/render/DrawList2D.h"

namespace engine {

// Where the 2D layers come from: the interface and the immediate-mode drawing each add a
// source; after the 3D view the renderer draws every source's list in the order added.
class Overlay2D {
public:
    using Source = std::function<const DrawList2D*()>;
    static std::uint64_t AddSource(Source source);
    static void RemoveSource(std::uint64_t id);
    // Calls fn for each non-null list, in order.
    static void ForEach(const std::function<void(const DrawList2D&)>& fn);
    static int sourceCount();
};

}  // namespace engine
