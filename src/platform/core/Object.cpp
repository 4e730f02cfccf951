/*
 * Gives each object its identity and end of life: construction takes the next id and creates the
 * token that handles watch, destruction clears it, and the static calls pass requests on to the
 * current engine.
 */
#include "platform/core/Object.h"

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace engine {

namespace {
std::uint64_t nextId = 1;
}

Object::Object() : id_(nextId++), token_(std::make_shared<LifeToken>(LifeToken{this})) {}

Object::~Object() { token_->target = nullptr; }

void Object::Destroy(Object& object, float delay) {
    Engine* engine = Engine::TryCurrent();
    if (!engine) {
        Log::Error("Destroy called with no engine running");
        return;
    }
    engine->QueueDestroy(object, delay);
}

void Object::DontDestroyOnLoad(Object& object) {
    Engine* engine = Engine::TryCurrent();
    if (!engine) return;
    // A component stands for its game object here; other kinds of object are left as they are.
    if (auto* go = dynamic_cast<GameObject*>(&object)) {
        engine->MakePersistent(*go);
    } else if (auto* component = dynamic_cast<Component*>(&object)) {
        engine->MakePersistent(component->gameObject());
    }
}

}  // namespace engine
