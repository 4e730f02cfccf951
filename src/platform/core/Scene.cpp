/*
 * Creates root objects owned by the scene, and destroys them where GameObject is a complete type.
 */
#include "platform/core/Scene.h"

#include "platform/core/GameObject.h"

namespace engine {

Scene::~Scene() = default;

GameObject& Scene::CreateGameObject(std::string name) {
    roots_.push_back(std::make_unique<GameObject>(GameObject::Token{}, std::move(name), this));
    return *roots_.back();
}

}  // namespace engine
