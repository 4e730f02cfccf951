#pragma once

#include <cstddef>
#include <memory>
#include <type_traits>

#include "platform/core/Object.h"

namespace engine {

// A weak reference to a scene object: reads as empty once the target has been destroyed.
// This is the only way to keep a reference to an object from one frame to the next.
template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* target) : token_(target ? target->lifeToken() : nullptr) {}
    Handle(T& target) : token_(target.lifeToken()) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> Handle(const Handle<U>& other) : token_(other.token()) {}

    T* get() const {
        if (!token_ || !token_->target) return nullptr;
        if constexpr (std::is_base_of_v<T, Object> || std::is_same_v<T, Object>) {
            return token_->target;
        } else {
            return static_cast<T*>(token_->target);
        }
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool alive() const { return get() != nullptr; }
    void Reset() { token_.reset(); }

    template <class U>
    bool operator==(const Handle<U>& other) const {
        return static_cast<const void*>(get()) == static_cast<const void*>(other.get());
    }
    bool operator==(const T* other) const { return get() == other; }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }

    const std::shared_ptr<LifeToken>& token() const { return token_; }

private:
    std::shared_ptr<LifeToken> token_;
};

}  // namespace engine
