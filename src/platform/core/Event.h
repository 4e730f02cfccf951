#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

// A multicast event without return values. Subscribers run in subscription order; a
// subscriber may unsubscribe itself or others while the event is being raised, and one
// added during a raise is first called on the next raise.
template <class... Args>
class Event {
public:
    using Id = std::uint64_t;
    using Listener = std::function<void(Args...)>;

    Id Subscribe(Listener listener) {
        const Id id = nextId_++;
        entries_.push_back({id, std::make_shared<const Listener>(std::move(listener)), false});
        return id;
    }

    void Unsubscribe(Id id) {
        for (auto& e : entries_)
            if (e.id == id && !e.removed) e.removed = removals_ = true;
        if (raising_ == 0) Compact();
    }

    void Raise(Args... args) {
        ++raising_;
        const std::size_t count = entries_.size();
        for (std::size_t i = 0; i < count; ++i) {
            if (entries_[i].removed) continue;
            // The listener itself stays put when a subscriber adds listeners and moves the
            // vector, and removed entries are only dropped once no raise is running.
            const Listener& listener = *entries_[i].listener;
            listener(args...);
        }
        if (--raising_ == 0) Compact();
    }
    void operator()(Args... args) { Raise(args...); }

    int subscriberCount() const {
        return static_cast<int>(std::count_if(entries_.begin(), entries_.end(), [](auto& e) { return !e.removed; }));
    }
    void Clear() {
        for (auto& e : entries_) e.removed = true;
        removals_ = !entries_.empty();
        if (raising_ == 0) Compact();
    }

private:
    struct Entry {
        Id id;
        // On the heap, so a raise may hold it while the vector moves.
        std::shared_ptr<const Listener> listener;
        bool removed;
    };
    void Compact() {
        if (!removals_) return;
        std::erase_if(entries_, [](const Entry& e) { return e.removed; });
        removals_ = false;
    }

    std::vector<Entry> entries_;
    Id nextId_ = 1;
    int raising_ = 0;
    bool removals_ = false;  // some entry is marked removed and not yet dropped
};

}  // namespace engine
