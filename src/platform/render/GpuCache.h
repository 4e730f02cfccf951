#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace engine {

// Bookkeeping between CPU resources (meshes, textures) and what has been uploaded for them.
// No graphics API in here, so it is tested on its own. `Gpu` is the backend's record.
// An entry is uploaded again when the resource's version() moves on, and released once the
// resource is gone (or its address now belongs to another one).
template <class Resource, class Gpu>
class GpuCache {
public:
    struct Entry {
        std::weak_ptr<const Resource> owner;
        std::uint64_t version = 0;
        Gpu gpu{};
    };

    // The entry for `resource`; `stale` says whether its contents must be (re)uploaded.
    Entry& Touch(const std::shared_ptr<const Resource>& resource, bool& stale) {
        auto& e = entries_[resource.get()];
        if (e.owner.lock() != resource) {
            // A new resource, or a new one at the address of a freed one: its old record
            // still needs releasing, so keep it aside.
            if (e.version != 0) orphans_.push_back(e.gpu);
            e = Entry{};
            e.owner = resource;
        }
        stale = e.version != resource->version();
        if (stale) ++uploads_;
        return e;
    }
    // Marks the entry as holding the resource's current contents.
    static void Uploaded(Entry& e, const Resource& resource) { e.version = resource.version(); }

    // Releases the records of resources that no longer exist.
    template <class Release>
    void Sweep(Release&& release) {
        for (auto& gpu : orphans_) release(gpu);
        orphans_.clear();
        for (auto it = entries_.begin(); it != entries_.end();) {
            if (it->second.owner.expired()) {
                if (it->second.version != 0) release(it->second.gpu);
                it = entries_.erase(it);
            } else {
                ++it;
            }
        }
    }
    template <class Release>
    void Clear(Release&& release) {
        for (auto& gpu : orphans_) release(gpu);
        orphans_.clear();
        for (auto& [key, e] : entries_)
            if (e.version != 0) release(e.gpu);
        entries_.clear();
    }

    std::size_t size() const { return entries_.size(); }
    // How many uploads were asked for since the start (each Touch that found it stale).
    std::uint64_t uploadCount() const { return uploads_; }

private:
    std::unordered_map<const Resource*, Entry> entries_;
    std::vector<Gpu> orphans_;
    std::uint64_t uploads_ = 0;
};

}  // namespace engine
