/*
 * Holds a scene's name, its activation flag and the root objects it owns, which callers can read
 * but add to only through CreateGameObject or the friend classes.
 */
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class GameObject;

// A screen's object tree. A scene owns its root objects.
class Scene {
public:
    explicit Scene(std::string name) : name_(std::move(name)) {}
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    bool isLoaded() const { return activated_; }
    const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }
    int rootCount() const { return static_cast<int>(roots_.size()); }
    // The new object goes last among the roots, and the reference stays good when the vector
    // grows, because the vector holds pointers.
    GameObject& CreateGameObject(std::string name);

private:
    friend class Engine;
    friend class GameObject;
    friend class Component;

    std::string name_;
    bool activated_ = false;
    std::vector<std::unique_ptr<GameObject>> roots_;
};

using SceneBuilder = std::function<void(Scene&)>;

}  // namespace engine
