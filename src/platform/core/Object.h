#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace engine {

class Object;

// Shared between an object and every handle to it; cleared when the object dies.
struct LifeToken {
    Object* target = nullptr;
};

// Base of everything that lives in a scene and can be referred to by a Handle.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    std::uint64_t instanceId() const { return id_; }
    const std::shared_ptr<LifeToken>& lifeToken() const { return token_; }

    // Destroy at the end of the frame (or after `delay` seconds of game time).
    static void Destroy(Object& object, float delay = 0.0f);
    static void Destroy(Object* object, float delay = 0.0f) {
        if (object) Destroy(*object, delay);
    }
    // Keep the object's whole hierarchy alive across scene loads.
    static void DontDestroyOnLoad(Object& object);

    bool destroyRequested() const { return destroyRequested_; }

protected:
    friend class Engine;
    bool destroyRequested_ = false;

private:
    std::uint64_t id_;
    std::shared_ptr<LifeToken> token_;
};

}  // namespace engine
